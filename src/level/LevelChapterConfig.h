#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/math/Vector3.h"
#include "level/LevelConfig.h"

namespace rv {

// A chapter of the catalogue: its levels in order, an optional bonus level and its artwork.
class LevelChapterConfig : public engine::DataAsset {
    RV_DATA_ASSET(LevelChapterConfig, engine::DataAsset)
public:
    int ChapterIndex = 0;
    std::vector<std::shared_ptr<LevelConfig>> Levels;
    std::shared_ptr<LevelConfig> BonusLevel;  // not part of the numbered sequence
    std::string ChapterBackground;
    std::string SkinBackground;
    std::string MainBackground;
    engine::Vector3 CharacterPosition;
    std::string Title;
};

}  // namespace rv
