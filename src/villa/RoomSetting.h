#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "villa/RoomAreaConfig.h"
#include "villa/RoomItemConfig.h"
#include "villa/VisitorConfig.h"

namespace rv {

class LevelConfig;

// The villa catalogue: its areas, furniture, pets and visitors.
class RoomSetting : public engine::DataAsset {
    RV_DATA_ASSET(RoomSetting, engine::DataAsset)
public:
    static constexpr const char* kAssetName = "Room Setting";

    std::vector<std::shared_ptr<RoomAreaConfig>> RoomAreas;  // in the order visitor rooms fill
    std::vector<std::shared_ptr<RoomAreaConfig>> DefaultAreas;
    std::vector<std::shared_ptr<RoomItemConfig>> RandomConfigs;  // the pets
    std::vector<std::shared_ptr<RoomItemConfig>> NormalConfigs;  // furniture the upgrade window offers
    std::vector<std::shared_ptr<RoomItemConfig>> DefaultItems;   // owned by every player
    std::vector<std::shared_ptr<VisitorConfig>> VisitorConfigs;
    std::vector<std::shared_ptr<VisitorConfig>> VisitorFirstConfigs;  // offered at the first opening

    // The catalogue of the running engine; an empty one, logged, when its asset is missing.
    static std::shared_ptr<RoomSetting> Instance();

    bool CheckItemDefault(std::string_view key) const;
    // Every unlocked entry of NormalConfigs (RandomConfigs) is owned.
    bool CheckNormalItemOwnAll() const;
    bool CheckRandomItemOwnAll() const;

    // Key to default item, built from DefaultItems on first use and kept.
    const std::map<std::string, std::shared_ptr<RoomItemConfig>, std::less<>>& Dic_Default() const;

    // The key of a catalogue entry: its asset name without folders.
    static std::string KeyOf(const engine::DataAsset& entry);
    // The lock rule of areas, items and visitors: locked until `unlockLevel` is cleared, that is
    // while its Index is at least the stored level index. No level never locks.
    static bool IsLevelLocked(const LevelConfig* unlockLevel);
    // Owned by the player: through the room data of the run, or as a default item without one.
    static bool IsItemOwned(std::string_view key);

private:
    static bool OwnAll(const std::vector<std::shared_ptr<RoomItemConfig>>& items);

    mutable std::map<std::string, std::shared_ptr<RoomItemConfig>, std::less<>> dicDefault_;
    mutable bool defaultBuilt_ = false;
};

}  // namespace rv
