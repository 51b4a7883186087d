#pragma once

#include <memory>
#include <string>

#include "engine/assets/DataAsset.h"
#include "level/LevelConfig.h"
#include "localization/LocalizatoinConfig.h"

namespace rv {

// One piece of furniture or one pet of the villa catalogue.
class RoomItemConfig : public engine::DataAsset {
    RV_DATA_ASSET(RoomItemConfig, engine::DataAsset)
public:
    enum class ItemType {
        Default = -1,
        Normal = 0,  // shop furniture
        LevelAward = 1,
        Random = 2,
        Visitor = 3,  // appears with a visitor, never by ownership
    };

    static constexpr const char* kIconFolder = "Texture/RoomIcon/";

    int Index = 0;  // scene sort key; of owned alternatives the highest is shown
    std::shared_ptr<LocalizatoinConfig> Title;
    std::shared_ptr<LevelConfig> UnlockLevel;        // none: never locked by level
    std::shared_ptr<RoomItemConfig> UnlockRoomItem;  // prerequisite, or none
    ItemType Type = ItemType::Default;
    int Price = 0;

    // The asset's name without its folders.
    std::string Key() const;
    // The icon sprite's asset name.
    std::string Icon() const;
    // Until the unlock level is cleared, or else while the prerequisite item is not owned.
    bool IsLocked() const;
};

}  // namespace rv
