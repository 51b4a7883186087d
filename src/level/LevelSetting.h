#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "level/LevelChapterConfig.h"
#include "level/LevelConfig.h"

namespace rv {

// The level catalogue: chapters in play order, and their levels as one numbered list.
class LevelSetting : public engine::DataAsset {
    RV_DATA_ASSET(LevelSetting, engine::DataAsset)
public:
    static constexpr const char* kAssetName = "Level Setting";
    static constexpr const char* kDomesticAssetName = "Level Setting_Lumio";

    std::vector<std::shared_ptr<LevelChapterConfig>> Chapters;

    // The running edition's catalogue; an empty one, logged, when its asset is missing.
    static std::shared_ptr<LevelSetting> Instance();

    // Every chapter's levels in chapter order, bonus levels left out; built once.
    std::span<const std::shared_ptr<LevelConfig>> Levels() const;
    // The level at a position; out-of-range positions give the first level (null for an empty list).
    std::shared_ptr<LevelConfig> GetLevelByIndex(int index) const;
    // The first chapter holding the level among its levels or as its bonus level; null for none.
    std::shared_ptr<LevelChapterConfig> GetLevelChapter(const LevelConfig& config) const;
    // The chapter after `nowChapter`, the first after the last; null for a chapter not in the list.
    std::shared_ptr<LevelChapterConfig> GetNextChapter(const LevelChapterConfig& nowChapter) const;

private:
    mutable std::vector<std::shared_ptr<LevelConfig>> levels_;
    mutable bool flattened_ = false;
};

}  // namespace rv
