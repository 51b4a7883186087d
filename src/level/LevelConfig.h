#pragma once

#include <memory>
#include <string>

#include "engine/assets/AssetLink.h"
#include "engine/assets/DataAsset.h"
#include "level/ELevelMode.h"
#include "level/ELevelPopWin.h"

namespace rv {

// One level of the catalogue: where it stands, what it pays and the scene that plays it.
class LevelConfig : public engine::DataAsset {
    RV_DATA_ASSET(LevelConfig, engine::DataAsset)
public:
    int Index = 0;  // position in the flattened level list
    int ChapterIndex = 0;
    ELevelMode Mode = ELevelMode::Drag;
    int Money = 0;  // coins paid for a win
    int AddSkinProgress = 0;
    std::shared_ptr<engine::DataAsset> LevelSkin;         // skin offered after a win, or none
    // The villa room area reached by the win, or none. A link: the area names this level as its unlock
    // level, and two assets holding each other would never be released.
    engine::AssetLink<engine::DataAsset> UnlockAreaConfig;
    ELevelPopWin PopWinType = ELevelPopWin::None;
    std::string ForceSceneName;

    // ForceSceneName when set, else the asset's own name (without its folder).
    std::string SceneName() const;
};

}  // namespace rv
