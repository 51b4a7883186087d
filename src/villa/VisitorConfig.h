#pragma once

#include <memory>
#include <string>

#include "engine/assets/DataAsset.h"
#include "level/LevelConfig.h"
#include "localization/LocalizatoinConfig.h"

namespace rv {

// One visitor: a tenant who pays the player on moving into a visitor room.
class VisitorConfig : public engine::DataAsset {
    RV_DATA_ASSET(VisitorConfig, engine::DataAsset)
public:
    static constexpr const char* kIconFolder = "Texture/VisitorIcon/";
    // The visitor's figure in the villa scene is this folder followed by the key.
    static constexpr const char* kFigureFolder = "Room/Visitor/";

    std::shared_ptr<LocalizatoinConfig> VisitorName;
    std::shared_ptr<LocalizatoinConfig> Dialog;  // a format of one argument, the price
    int Price = 0;                               // coins paid to the player on moving in
    bool IsVideo = true;                         // moves in after a rewarded video; otherwise at a tap
    std::shared_ptr<LevelConfig> UnlockLevel;    // none: never locked

    // The asset's name without its folders.
    std::string Key() const;
    // The icon sprite's asset name.
    std::string Icon() const;
    // Until the unlock level is cleared.
    bool IsLocked() const;
};

}  // namespace rv
