/*
 * Checks how LevelSetting joins the levels of its chapters into one run of positions, and how it
 * finds a level, a level's chapter and the next chapter. Most tests write a small catalogue first,
 * giving the number of levels in each chapter and the chapters that have a bonus level, and only
 * then ask for Instance(). Results are compared as shared pointers with what Load returns for the
 * same asset name, so the tests rely on one name giving one object. The closing tests cover a
 * missing catalogue and the shipped ones.
 */
#include "level/LevelSetting.h"

#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "game/core/GameTestFixture.h"

namespace rv {
namespace {

class LevelSettingTest : public game_testing::GameFixture {
protected:
    std::shared_ptr<LevelConfig> Level(const std::string& name) {
        return LevelConfig::Load(harness->engine().assets(), name);
    }
    std::shared_ptr<LevelChapterConfig> Chapter(int i) {
        return LevelChapterConfig::Load(harness->engine().assets(), "Level/Chapter" + std::to_string(i));
    }
};

TEST_F(LevelSettingTest, ChaptersOfTenZeroAndFiveLevels) {
    game_testing::WriteCatalogue(assets, "Level Setting_Lumio", {10, 0, 5}, {0, 1});
    auto catalogue = LevelSetting::Instance();
    auto levels = catalogue->Levels();
    ASSERT_EQ(levels.size(), 15u);
    // Index counts through the whole catalogue and not within a chapter: the first level of the
    // third chapter has 10, not 0.
    for (std::size_t i = 0; i < levels.size(); ++i) EXPECT_EQ(levels[i]->Index, static_cast<int>(i));
    // The empty second chapter takes up no position, so 10 - 10 - 0 = 0 is the first level of the
    // third.
    EXPECT_EQ(levels[10], Level("Level/L2_0")) << "position 10 opens the third chapter";
    EXPECT_EQ(catalogue->GetLevelByIndex(10), Level("Level/L2_0"));
    // The last valid position: 14 - 10 = 4.
    EXPECT_EQ(catalogue->GetLevelByIndex(14), Level("Level/L2_4"));
}

TEST_F(LevelSettingTest, OutOfRangePositionsGiveTheFirstLevel) {
    game_testing::WriteCatalogue(assets, "Level Setting_Lumio", {10, 0, 5});
    auto catalogue = LevelSetting::Instance();
    // Just below the range, the first position past the 15 levels, one far beyond, and the lowest
    // int.
    for (int index : {-1, 15, 1000, std::numeric_limits<int>::min()}) {
        EXPECT_EQ(catalogue->GetLevelByIndex(index), Level("Level/L0_0")) << index;
    }
}

TEST_F(LevelSettingTest, ChapterLookups) {
    game_testing::WriteCatalogue(assets, "Level Setting_Lumio", {10, 0, 5}, {0, 1});
    auto catalogue = LevelSetting::Instance();
    struct Case {
        std::string level;
        int chapter;  // -1: none
    };
    const Case cases[] = {
        {"Level/L0_0", 0},
        {"Level/L0_9", 0},
        {"Level/L2_0", 2},
        {"Level/L2_4", 2},
        {"Level/Bonus0", 0},
        // A chapter without numbered levels still holds its bonus level.
        {"Level/Bonus1", 1},
    };
    for (const Case& c : cases) {
        auto chapter = catalogue->GetLevelChapter(*Level(c.level));
        ASSERT_NE(chapter, nullptr) << c.level;
        EXPECT_EQ(chapter, Chapter(c.chapter)) << c.level;
    }
    // An asset that loads but is listed in no chapter, so the lookup gives null and not some
    // default chapter.
    assets.Write("Level/Elsewhere.asset.json", R"({"type": "LevelConfig"})");
    EXPECT_EQ(catalogue->GetLevelChapter(*Level("Level/Elsewhere")), nullptr);
}

TEST_F(LevelSettingTest, BonusLevelsAreNeverNumbered) {
    game_testing::WriteCatalogue(assets, "Level Setting_Lumio", {3, 2}, {0, 1});
    auto catalogue = LevelSetting::Instance();
    // Valid positions are 0 to 4. Starting at -1 and going on to 6 also covers the fallback for
    // positions out of range.
    for (int i = -1; i <= 6; ++i) {
        auto level = catalogue->GetLevelByIndex(i);
        EXPECT_NE(level, Level("Level/Bonus0"));
        EXPECT_NE(level, Level("Level/Bonus1"));
    }
    // 3 + 2 = 5: the two bonus levels are not counted.
    EXPECT_EQ(catalogue->Levels().size(), 5u);
}

TEST_F(LevelSettingTest, NextChapterWrapsAround) {
    game_testing::WriteCatalogue(assets, "Level Setting_Lumio", {10, 0, 5});
    auto catalogue = LevelSetting::Instance();
    // Chapter 1 has no levels and is still the next one; empty chapters are not skipped.
    EXPECT_EQ(catalogue->GetNextChapter(*Chapter(0)), Chapter(1));
    EXPECT_EQ(catalogue->GetNextChapter(*Chapter(1)), Chapter(2));
    EXPECT_EQ(catalogue->GetNextChapter(*Chapter(2)), Chapter(0));
    // A chapter outside the catalogue has no successor. It must give null and not wrap round to
    // the first chapter.
    assets.Write("Level/Stray.asset.json", R"({"type": "LevelChapterConfig"})");
    EXPECT_EQ(catalogue->GetNextChapter(*LevelChapterConfig::Load(harness->engine().assets(), "Level/Stray")),
              nullptr);
}

TEST_F(LevelSettingTest, SceneNames) {
    assets.Write("Level/Level_12.asset.json", R"({"type": "LevelConfig"})");
    // A forced scene name lets one level play in another level's scene; without it the scene is
    // the last part of the asset name.
    assets.Write("Level/Level_13.asset.json", R"({"type": "LevelConfig", "ForceSceneName": "Level_12"})");
    EXPECT_EQ(Level("Level/Level_12")->SceneName(), "Level_12");
    EXPECT_EQ(Level("Level/Level_13")->SceneName(), "Level_12");
}

TEST_F(LevelSettingTest, FieldsAndDefaults) {
    // The skin is a reference by asset name, so its target is written before the level that points
    // to it is loaded.
    assets.Write("Skin/Cat.asset.json", R"({"type": "LevelConfig"})");
    assets.Write("Level/Rich.asset.json",
                 R"({"type": "LevelConfig", "Index": 4, "ChapterIndex": 1, "Mode": 13,
        "Money": 80, "AddSkinProgress": 25, "LevelSkin": "Skin/Cat", "PopWinType": 4})");
    assets.Write("Level/Plain.asset.json", R"({"type": "LevelConfig"})");
    auto rich = Level("Level/Rich");
    EXPECT_EQ(rich->Index, 4);
    EXPECT_EQ(rich->ChapterIndex, 1);
    // Assets store the mode as a number, here 13, so renumbering ELevelMode would change the
    // meaning of existing files. The same holds for PopWinType.
    EXPECT_EQ(rich->Mode, ELevelMode::SlotCode);
    EXPECT_EQ(rich->Money, 80);
    EXPECT_EQ(rich->AddSkinProgress, 25);
    ASSERT_NE(rich->LevelSkin, nullptr);
    EXPECT_EQ(rich->LevelSkin->assetName(), "Skin/Cat");
    EXPECT_EQ(rich->PopWinType, ELevelPopWin::RoomMoney);
    auto plain = Level("Level/Plain");
    EXPECT_EQ(plain->Mode, ELevelMode::Drag);
    EXPECT_EQ(plain->PopWinType, ELevelPopWin::None);
    EXPECT_EQ(plain->LevelSkin, nullptr);
    EXPECT_EQ(plain->UnlockAreaConfig, nullptr);
}

TEST_F(LevelSettingTest, EveryEditionReadsTheDomesticCatalogue) {
    // The two catalogues differ in size, 2 levels against 4, so the count below shows which one
    // was read.
    game_testing::WriteCatalogue(assets, "Level Setting", {2});
    game_testing::WriteCatalogue(assets, "Level Setting_Lumio", {4});
    for (bool audit : {false, true}) {
        // A new run for each answer, which is set before Instance() is asked for the catalogue.
        Start();
        shell->answers.auditPackage = audit;
        EXPECT_EQ(LevelSetting::Instance()->assetName(), "Level Setting_Lumio");
        EXPECT_EQ(LevelSetting::Instance()->Levels().size(), 4u);
    }
}

TEST_F(LevelSettingTest, AMissingCatalogueIsEmptyAndLogged) {
    // Nothing has been written, yet Instance() gives an object that can be used. Position 0 is
    // null because there is no first level to fall back to.
    auto catalogue = LevelSetting::Instance();
    EXPECT_TRUE(catalogue->Levels().empty());
    EXPECT_EQ(catalogue->GetLevelByIndex(0), nullptr);
    // One message in all, although the catalogue was used more than once.
    EXPECT_EQ(log.Count(engine::LogType::Error, "Level Setting_Lumio"), 1);
}

TEST_F(LevelSettingTest, TheShippedCatalogueLoadsCleanly) {
    // Swaps the fixture's engine for one that reads the shipped assets. The shell is installed
    // again on the new engine, and the log is cleared last so that only the catalogue's own
    // messages are checked.
    harness = std::make_unique<testing_support::EngineHarness>(RV_DEFAULT_ASSETS);
    shell = &shell::ShellModule::Install(harness->engine(), std::make_unique<shell::ScriptedShell>());
    log.Clear();
    auto catalogue = LevelSetting::Instance();
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.Messages(engine::LogType::Error).empty()) << log.Messages(engine::LogType::Error).front();
    ASSERT_FALSE(catalogue->Levels().empty());
    for (std::size_t i = 0; i < catalogue->Levels().size(); ++i) {
        const auto& level = catalogue->Levels()[i];
        EXPECT_EQ(level->Index, static_cast<int>(i)) << level->assetName();
        EXPECT_NE(catalogue->GetLevelChapter(*level), nullptr) << level->assetName();
    }
    for (const auto& chapter : catalogue->Chapters) {
        if (chapter->BonusLevel) {
            EXPECT_EQ(catalogue->GetLevelChapter(*chapter->BonusLevel), chapter);
        }
    }
    // Loaded by its name and not through Instance(), so that this catalogue is checked too. The
    // log has not been cleared since the first one was loaded, so the last check covers both.
    auto international = LevelSetting::Load(harness->engine().assets(), LevelSetting::kAssetName);
    ASSERT_NE(international, nullptr);
    EXPECT_FALSE(international->Levels().empty());
    EXPECT_TRUE(log.Messages(engine::LogType::Error).empty());
}

}  // namespace
}  // namespace rv
