/*
 * Picks the catalogue asset for the running edition and answers lookups in it. Lookups by position
 * use a flat list that Levels builds on first use and keeps, while the chapter lookups walk
 * Chapters itself and compare objects by address.
 */
#include "level/LevelSetting.h"

#include "core/GameSetting.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeBuilder.h"

namespace rv {

RV_REGISTER_TYPE(LevelSetting)

void LevelSetting::Describe(engine::TypeBuilder<LevelSetting>& b) {
    b.Field("Chapters", &LevelSetting::Chapters);
}

std::shared_ptr<LevelSetting> LevelSetting::Instance() {
    const char* name =
        GameSetting::AppPlatform() == PlatformVersion::International ? kAssetName : kDomesticAssetName;
    if (engine::Engine* e = engine::Engine::Current()) {
        if (auto setting = Load(e->assets(), name)) return setting;
    }
    // Reached without an engine or when the asset does not load. The same empty catalogue is
    // handed out each time, so callers get a non-null pointer whose lookups find nothing.
    static const auto empty = std::make_shared<LevelSetting>();
    return empty;
}

std::span<const std::shared_ptr<LevelConfig>> LevelSetting::Levels() const {
    // A flag rather than a test for an empty list, so a catalogue without levels is not walked
    // again. Changes to Chapters after the first call do not reach the list.
    if (!flattened_) {
        flattened_ = true;
        for (const auto& chapter : Chapters) {
            if (!chapter) continue;
            for (const auto& level : chapter->Levels) {
                // Null entries take no position: chapters {A, null, B} and {C} give A 0, B 1 and C
                // 2.
                if (level) levels_.push_back(level);
            }
        }
    }
    return levels_;
}

std::shared_ptr<LevelConfig> LevelSetting::GetLevelByIndex(int index) const {
    auto levels = Levels();
    if (levels.empty()) return nullptr;
    // With 30 levels, both 30 and -1 lead to position 0.
    if (index < 0 || static_cast<std::size_t>(index) >= levels.size()) index = 0;
    return levels[static_cast<std::size_t>(index)];
}

std::shared_ptr<LevelChapterConfig> LevelSetting::GetLevelChapter(const LevelConfig& config) const {
    for (const auto& chapter : Chapters) {
        if (!chapter) continue;
        if (chapter->BonusLevel.get() == &config) return chapter;
        for (const auto& level : chapter->Levels) {
            if (level.get() == &config) return chapter;
        }
    }
    return nullptr;
}

std::shared_ptr<LevelChapterConfig> LevelSetting::GetNextChapter(const LevelChapterConfig& nowChapter) const {
    if (Chapters.empty()) return nullptr;
    // The wrap is settled first, so the loop below can read i + 1. A lone chapter is followed by
    // itself.
    if (Chapters.back().get() == &nowChapter) return Chapters.front();
    for (std::size_t i = 0; i + 1 < Chapters.size(); ++i) {
        if (Chapters[i].get() == &nowChapter) return Chapters[i + 1];
    }
    return nullptr;
}

}  // namespace rv
