/*
 * Registers a level's catalogue fields and works out the name of the scene that plays it.
 */
#include "level/LevelConfig.h"

#include "engine/core/TypeBuilder.h"

namespace rv {

RV_REGISTER_TYPE(LevelConfig)

void LevelConfig::Describe(engine::TypeBuilder<LevelConfig>& b) {
    b.Field("Index", &LevelConfig::Index)
        .Field("ChapterIndex", &LevelConfig::ChapterIndex)
        .Field("Mode", &LevelConfig::Mode)
        .Field("Money", &LevelConfig::Money)
        .Field("AddSkinProgress", &LevelConfig::AddSkinProgress)
        .Field("LevelSkin", &LevelConfig::LevelSkin)
        .Field("UnlockAreaConfig", &LevelConfig::UnlockAreaConfig)
        .Field("PopWinType", &LevelConfig::PopWinType)
        .Field("ForceSceneName", &LevelConfig::ForceSceneName);
}

std::string LevelConfig::SceneName() const {
    if (!ForceSceneName.empty()) return ForceSceneName;
    const std::string& name = assetName();
    // Only the part after the last slash is kept: "Levels/A/Level_7" gives "Level_7", a name
    // without a slash is used whole, and one ending in a slash gives an empty name.
    const std::size_t slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

}  // namespace rv
