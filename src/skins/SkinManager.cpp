/*
 * Keeps the player's skin collection in memory and writes it back through a StoredRecord whenever
 * a method changes it. Awake publishes the component as the scene's instance and loads the record;
 * OnDestroy withdraws it. Questions about ownership combine the stored keys with the catalogue in
 * SkinSetting, whose default skin counts as owned without being stored.
 */
#include "skins/SkinManager.h"

#include <algorithm>

#include "core/SceneSingleton.h"
#include "core/StoredRecord.h"
#include "engine/core/TypeBuilder.h"
#include "skins/SkinConfig.h"
#include "skins/SkinSetting.h"

namespace rv {

RV_REGISTER_TYPE(SkinManager)

namespace {
constexpr StoredRecord kRecord{SkinManager::kStoreKey, SkinManager::kBackupKey, "the skin collection starts afresh"};
}  // namespace

void SkinManager::Describe(engine::TypeBuilder<SkinManager>&) {}

SkinManager* SkinManager::Instance() {
    return SceneSingleton<SkinManager>::Get();
}

void SkinManager::Awake() {
    SceneSingleton<SkinManager>::Set(*this);
    Load();
}

void SkinManager::OnDestroy() {
    SceneSingleton<SkinManager>::Clear(*this);
}

SkinOwn SkinManager::Fresh() const {
    SkinOwn fresh;
    // Only the worn skin is filled in; the default need not be added to Own, because CheckSkinOwn
    // accepts it anyway.
    fresh.UseSkin = SkinSetting::Instance()->DefaultKey();
    return fresh;
}

void SkinManager::Load() {
    const SkinOwn fresh = Fresh();
    data_ = kRecord.Load(fresh, [&fresh](std::string_view text, std::string& error) {
        return SkinOwn::FromJson(text, fresh, error);
    });
}

void SkinManager::Save() {
    kRecord.Save(data_);
}

int SkinManager::AddProgress(int value) {
    // Summed in a wider type: a stored value near the int limits must not wrap.
    const long long sum = static_cast<long long>(data_.ProgressValue) + value;
    const int clamped = static_cast<int>(std::clamp<long long>(sum, 0, kFullProgress));
    // A stored 90 plus 25 gives 115, clamped to 100: the bar is stored as 0, the caller gets 100
    // and can tell it was filled, and the extra 15 is not carried over.
    data_.ProgressValue = clamped >= kFullProgress ? 0 : clamped;
    Save();
    return clamped;
}

void SkinManager::AddSkin(std::string_view key) {
    if (std::find(data_.Own.begin(), data_.Own.end(), key) != data_.Own.end()) return;
    data_.Own.emplace_back(key);
    Save();
}

void SkinManager::SetShowSkinIndex(int index) {
    const int count = static_cast<int>(SkinSetting::Instance()->Skins.size());
    // A negative position is no position of the catalogue either.
    data_.ShowIndex = index >= 0 && index < count ? index : 0;
    Save();
}

bool SkinManager::CheckSkinOwn(std::string_view key) const {
    if (std::find(data_.Own.begin(), data_.Own.end(), key) != data_.Own.end()) return true;
    const std::string defaultKey = SkinSetting::Instance()->DefaultKey();
    // Without the test for empty, a catalogue with no default key would make an empty key count as
    // owned.
    return !defaultKey.empty() && key == defaultKey;
}

int SkinManager::GetOwnSkinCount() const {
    const auto setting = SkinSetting::Instance();
    const std::string defaultKey = setting->DefaultKey();
    // Starts at 1 for the default skin, which the loop then leaves out so that it is not counted
    // twice. With default "a", catalogue a, b, c and stored keys a, b, z, the result is 2.
    int count = 1;
    for (const auto& skin : setting->Skins) {
        if (!skin) continue;
        const std::string key = skin->Key();
        if (key != defaultKey && std::find(data_.Own.begin(), data_.Own.end(), key) != data_.Own.end())
            ++count;
    }
    return count;
}

void SkinManager::SetUseSkin(std::string_view key) {
    data_.UseSkin = std::string(key);
    Save();
    // Raised last, so that listeners asking for UseSkin get the new key.
    OnUseSkinChange.Raise();
}

std::shared_ptr<SkinConfig> SkinManager::GetProgressSkin() const {
    const auto setting = SkinSetting::Instance();
    const auto& skins = setting->Skins;
    const int count = static_cast<int>(skins.size());
    if (GetOwnSkinCount() >= count) return nullptr;
    // The stored index may lie beyond the present catalogue. With 5 skins and an index of 3 the
    // order is 3, 4, 0, 1, 2.
    const int start = std::clamp(data_.ShowIndex, 0, count);
    auto notOwned = [&](int i) {
        return skins[static_cast<std::size_t>(i)] && !CheckSkinOwn(skins[static_cast<std::size_t>(i)]->Key());
    };
    for (int i = start; i < count; ++i) {
        if (notOwned(i)) return skins[static_cast<std::size_t>(i)];
    }
    for (int i = 0; i < start; ++i) {
        if (notOwned(i)) return skins[static_cast<std::size_t>(i)];
    }
    return nullptr;
}

}  // namespace rv
