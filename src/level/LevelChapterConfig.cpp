/*
 * Registers a chapter's fields with the engine's type system, under the names given here; the type
 * holds data only.
 */
#include "level/LevelChapterConfig.h"

#include "engine/core/TypeBuilder.h"

namespace rv {

RV_REGISTER_TYPE(LevelChapterConfig)

void LevelChapterConfig::Describe(engine::TypeBuilder<LevelChapterConfig>& b) {
    // BonusLevel is a field apart from Levels, so code that numbers levels by walking Levels
    // passes it by.
    b.Field("ChapterIndex", &LevelChapterConfig::ChapterIndex)
        .Field("Levels", &LevelChapterConfig::Levels)
        .Field("BonusLevel", &LevelChapterConfig::BonusLevel)
        .Field("ChapterBackground", &LevelChapterConfig::ChapterBackground)
        .Field("SkinBackground", &LevelChapterConfig::SkinBackground)
        .Field("MainBackground", &LevelChapterConfig::MainBackground)
        .Field("CharacterPosition", &LevelChapterConfig::CharacterPosition)
        .Field("Title", &LevelChapterConfig::Title);
}

}  // namespace rv
