/*
 * Loads the villa catalogue and answers questions of ownership and locking for it. Areas, items
 * and visitors share the static rules here, which read the player's level from GameData and the
 * owned items from RoomDataManager. That manager calls back into CheckItemDefault, so default
 * items count as owned on either path.
 */
#include "villa/RoomSetting.h"

#include "core/GameData.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeBuilder.h"
#include "level/LevelConfig.h"
#include "villa/RoomDataManager.h"

namespace rv {

RV_REGISTER_TYPE(RoomSetting)

void RoomSetting::Describe(engine::TypeBuilder<RoomSetting>& b) {
    b.Field("RoomAreas", &RoomSetting::RoomAreas)
        .Field("DefaultAreas", &RoomSetting::DefaultAreas)
        .Field("RandomConfigs", &RoomSetting::RandomConfigs)
        .Field("NormalConfigs", &RoomSetting::NormalConfigs)
        .Field("DefaultItems", &RoomSetting::DefaultItems)
        .Field("VisitorConfigs", &RoomSetting::VisitorConfigs)
        .Field("VisitorFirstConfigs", &RoomSetting::VisitorFirstConfigs);
}

std::shared_ptr<RoomSetting> RoomSetting::Instance() {
    if (engine::Engine* e = engine::Engine::Current()) {
        if (auto setting = Load(e->assets(), kAssetName)) return setting;
    }
    // One shared empty catalogue stands in when loading fails, so callers can use the result
    // without a null check.
    static const auto empty = std::make_shared<RoomSetting>();
    return empty;
}

const std::map<std::string, std::shared_ptr<RoomItemConfig>, std::less<>>& RoomSetting::Dic_Default() const {
    if (!defaultBuilt_) {
        // A separate flag marks the map as built, so an empty list is not walked again; later
        // edits to DefaultItems are not picked up.
        defaultBuilt_ = true;
        for (const auto& item : DefaultItems) {
            if (item) dicDefault_[item->Key()] = item;
        }
    }
    return dicDefault_;
}

bool RoomSetting::CheckItemDefault(std::string_view key) const {
    const auto& defaults = Dic_Default();
    return defaults.find(key) != defaults.end();
}

bool RoomSetting::OwnAll(const std::vector<std::shared_ptr<RoomItemConfig>>& items) {
    for (const auto& item : items) {
        // Locked and null entries are skipped, so a list with nothing unlocked counts as fully
        // owned.
        if (item && !item->IsLocked() && !IsItemOwned(item->Key())) return false;
    }
    return true;
}

bool RoomSetting::CheckNormalItemOwnAll() const {
    return OwnAll(NormalConfigs);
}

bool RoomSetting::CheckRandomItemOwnAll() const {
    return OwnAll(RandomConfigs);
}

std::string RoomSetting::KeyOf(const engine::DataAsset& entry) {
    const std::string& name = entry.assetName();
    const auto slash = name.find_last_of('/');
    // "Villa/Items/Chair" gives "Chair", and a name without a slash is returned whole.
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

bool RoomSetting::IsLevelLocked(const LevelConfig* unlockLevel) {
    // With a stored level index of 5, an unlock level of Index 5 is still locked and one of Index
    // 4 is open.
    return unlockLevel && unlockLevel->Index >= GameData::GetLevelIndex();
}

bool RoomSetting::IsItemOwned(std::string_view key) {
    if (const RoomDataManager* data = RoomDataManager::Instance()) return data->CheckItemOwn(key);
    return Instance()->CheckItemDefault(key);
}

}  // namespace rv
