#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "level/LevelConfig.h"
#include "villa/RoomItemConfig.h"

namespace rv {

// One area of the villa.
class RoomAreaConfig : public engine::DataAsset {
    RV_DATA_ASSET(RoomAreaConfig, engine::DataAsset)
public:
    std::vector<std::shared_ptr<RoomItemConfig>> Items;
    std::shared_ptr<LevelConfig> UnlockLevel;  // none: never locked
    bool IsVisitorRoom = false;

    // The asset's name without its folders.
    std::string Key() const;
    // Until the unlock level is cleared.
    bool IsLocked() const;
};

}  // namespace rv
