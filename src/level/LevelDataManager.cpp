/*
 * Holds the play statistics in data_ and writes them back through GameData as one text after each
 * change. Awake makes the component reachable and loads the stored text before anything is
 * counted. The first-clear counters rise only while a level is uncleared, and their getters give
 * them out only once it is cleared, so a caller sees final numbers or 0.
 */
#include "level/LevelDataManager.h"

#include "core/GameData.h"
#include "engine/core/Debug.h"
#include "engine/core/TypeBuilder.h"
#include "engine/storage/PlayerPrefs.h"

namespace rv {

RV_REGISTER_TYPE(LevelDataManager)

namespace {
engine::Ref<LevelDataManager>& Current() {
    static engine::Ref<LevelDataManager> instance;
    return instance;
}
}  // namespace

void LevelDataManager::Describe(engine::TypeBuilder<LevelDataManager>&) {}

LevelDataManager* LevelDataManager::Instance() {
    return Current().get();
}

void LevelDataManager::Awake() {
    Current() = this;
    Load();
}

void LevelDataManager::OnDestroy() {
    if (Current() == this) Current().reset();
}

void LevelDataManager::Load() {
    const std::string text = GameData::GetLevelData();
    if (text.empty()) {
        data_ = {};
        return;
    }
    std::string error;
    if (auto loaded = PlayerLevelData::FromJson(text, error)) {
        data_ = std::move(*loaded);
        return;
    }
    // Must come before Save, which replaces the stored text with the fresh, empty statistics.
    KeepAside(text, error);
    data_ = {};
    Save();
}

void LevelDataManager::KeepAside(const std::string& text, const std::string& reason) {
    std::string key = kBackupKey;
    // Tries keys until one is unused, so an earlier backup is not overwritten: with the plain key
    // and "_2" taken, the text goes to "_3".
    for (int n = 2; engine::PlayerPrefs::HasKey(key); ++n)
        key = std::string(kBackupKey) + "_" + std::to_string(n);
    engine::PlayerPrefs::SetString(key, text);
    engine::Debug::LogError("stored LevelData does not parse (" + reason + "); kept under " + key +
                            ", level statistics start afresh");
}

void LevelDataManager::Save() {
    GameData::SetLevelData(data_.ToJson());
}

void LevelDataManager::AddPlayTimes(int key) {
    LevelData& r = data_.Get(key);
    ++r.TotalTimes;
    // With 3 plays up to the clear and 2 after it, TotalTimes is 5 and FirstClearTimes stays 3.
    if (!r.IsClear) ++r.FirstClearTimes;
    Save();
}

void LevelDataManager::AddReviveTimes(int key) {
    LevelData& r = data_.Get(key);
    if (r.IsClear) return;
    ++r.FirstClearReviveTimes;
    Save();
}

void LevelDataManager::AddHintTimes(int key) {
    LevelData& r = data_.Get(key);
    if (r.IsClear) return;
    ++r.FirstClearHintTimes;
    Save();
}

void LevelDataManager::SetLevelClear(int key) {
    LevelData* r = data_.Find(key);
    // A repeated clear changes nothing, so it is not saved again.
    if (!r || r->IsClear) return;
    r->IsClear = true;
    // Written at once, so that a clear is never lost to a quit before the next count.
    Save();
}

// The first-clear getters all go through here; a missing record and an uncleared one both give
// null, which they turn into 0.
const LevelData* LevelDataManager::Cleared(int key) const {
    const LevelData* r = data_.Find(key);
    return r && r->IsClear ? r : nullptr;
}

int LevelDataManager::GetTotalTimes(int key) const {
    const LevelData* r = data_.Find(key);
    return r ? r->TotalTimes : 0;
}

int LevelDataManager::GetFirstClearTimes(int key) const {
    const LevelData* r = Cleared(key);
    return r ? r->FirstClearTimes : 0;
}

int LevelDataManager::GetFirstClearReviveTimes(int key) const {
    const LevelData* r = Cleared(key);
    return r ? r->FirstClearReviveTimes : 0;
}

int LevelDataManager::GetFirstClearHintTimes(int key) const {
    const LevelData* r = Cleared(key);
    return r ? r->FirstClearHintTimes : 0;
}

void LevelDataManager::AddBonusLevelPlayed(std::string_view key) {
    if (data_.AddBonusLevel(key)) Save();
}

bool LevelDataManager::GetBonusLevelPlayed(std::string_view key) const {
    return data_.HasBonusLevel(key);
}

}  // namespace rv
