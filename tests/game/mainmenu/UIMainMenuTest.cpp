/*
 * Plays the main menu headless and checks what it shows for a stored level and game mode, what its
 * buttons do, and how its opening and closing clips limit input and lifetime. The tests store
 * their mode, level index and catalogue first, then open the menu and read the outcome from its
 * parts, the list of open windows, the trace and the native calls. Time passes when the harness is
 * stepped, so clips need explicit steps to finish. Traces and calls are cleared just before a tap
 * wherever the test counts what that tap caused.
 */
#include "ui/UIMainMenu.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/GameData.h"
#include "engine/render/Sprite.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "level/GameManager.h"
#include "level/LevelSetting.h"
#include "localization/LocalizationSetting.h"
#include "game/mainmenu/MainMenuFixture.h"
#include "ui/UIGamePlay.h"

namespace rv {
namespace {

using engine::LogType;

class UIMainMenuTest : public mainmenu_testing::MainMenuFixture {
protected:
    // Gives NAN when the part or its RectTransform is missing. NAN equals nothing and is not less
    // than anything, so each position check then fails, where a fallback of 0 would pass as a
    // centred button.
    float X(const std::string& name) const {
        engine::Object* part = Part(name);
        auto* rect = part ? part->GetComponent<engine::RectTransform>() : nullptr;
        return rect ? rect->anchoredPosition().x : NAN;
    }
};

TEST_F(UIMainMenuTest, VillaButtonsFollowTheGameModeAndTheStoredLevelIndex) {
    struct Case {
        GameModeType mode;
        int levelIndex;
        bool room;
        bool visitor;
    };
    // Indexes 5, 6 and 7 sit on either side of both limits in Mode_B: the room button comes at 6,
    // the visitor button at 7. Mode_Default and Mode_OldUser show neither, even at 12.
    const Case cases[] = {
        {GameModeType::Mode_B, 0, false, false},       {GameModeType::Mode_B, 5, false, false},
        {GameModeType::Mode_B, 6, true, false},        {GameModeType::Mode_B, 7, true, true},
        {GameModeType::Mode_C, 6, true, false},        {GameModeType::Mode_C, 12, true, true},
        {GameModeType::Mode_Default, 12, false, false}, {GameModeType::Mode_OldUser, 12, false, false},
    };
    for (const Case& c : cases) {
        const std::string what =
            "mode " + std::to_string(static_cast<int>(c.mode)) + ", level index " + std::to_string(c.levelIndex);
        NewRun();
        GameData::SetTestModeABType(c.mode);
        engine::PlayerPrefs::SetInt("LevelIndex", c.levelIndex);
        ASSERT_TRUE(OpenMenu()) << what;
        EXPECT_EQ(Shown("Btn_Room"), c.room) << what;
        EXPECT_EQ(Shown("Btn_Visitor"), c.visitor) << what;
        EXPECT_TRUE(Shown("Btn_Skin")) << what;
        EXPECT_TRUE(Shown("Btn_StartGame")) << what;
        // The shown buttons stand centred in their row.
        if (c.room && c.visitor) {
            // With three buttons the room button takes the middle, and skin and visitor stand at
            // equal distances left and right of it. With two, skin and room mirror each other
            // around 0; alone, the skin button sits at 0.
            EXPECT_FLOAT_EQ(X("Btn_Room"), 0.0f) << what;
            EXPECT_FLOAT_EQ(X("Btn_Skin"), -X("Btn_Visitor")) << what;
            EXPECT_LT(X("Btn_Skin"), 0.0f) << what;
        } else if (c.room) {
            EXPECT_FLOAT_EQ(X("Btn_Skin"), -X("Btn_Room")) << what;
        } else {
            EXPECT_FLOAT_EQ(X("Btn_Skin"), 0.0f) << what;
        }
        // The static rules must give the same answer as the opened menu, from the mode and index
        // alone.
        EXPECT_EQ(UIMainMenu::ShowsRoomButton(c.mode, c.levelIndex), c.room) << what;
        EXPECT_EQ(UIMainMenu::ShowsVisitorButton(c.mode, c.levelIndex), c.visitor) << what;
    }
}

TEST_F(UIMainMenuTest, TestButtonsStayHiddenAndTheHandlersOfTheTestToolsMakeNoSound) {
    UIMainMenu* menu = OpenMenu();
    ASSERT_TRUE(menu);
    EXPECT_FALSE(Shown("Btn_Debug")) << "the test-tools switch is off";
    EXPECT_FALSE(Shown("Btn_QelloMore"));
    // Any stored key would do; this one is here so that its deletion can be seen.
    engine::PlayerPrefs::SetInt("Coin", 40);
    // Drops what opening the menu recorded, so that the empty lists below speak for the handler
    // alone.
    harness->ClearTrace();
    shell->ClearCalls();
    // The handler is called by its name, since the test buttons are hidden and cannot be tapped.
    menu->CallMethod("ButtonEvent_GM_ClearData");
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("Coin")) << "every stored key goes";
    EXPECT_TRUE(Sounds().empty());
    EXPECT_TRUE(shell->CallsNamed("PlayUIImpactFeedback").empty());
    EXPECT_EQ(OpenNames(), (std::vector<std::string>{"MainMenu"})) << "the menu is not refreshed";
}

// The chapter's dots: the template cloned beside itself once a level of the chapter, cleared levels
// with the cleared sprite, the chapter numbers in the two labels.
TEST_F(UIMainMenuTest, ChapterProgressShowsTheChapterOfTheStoredLevel) {
    struct Case {
        int levelIndex;
        std::vector<std::string> labels;
        std::vector<std::string> sprites;  // one a dot: "02" cleared, "01" to play
    };
    // With chapters of four and three levels, indexes 0 to 3 belong to chapter 1 and 4 to 6 to
    // chapter 2. Index 5 is one past the start of chapter 2, which gives one cleared dot and two
    // to play. The second label is the chapter number plus one, even in the last chapter, where it
    // reads 3.
    const Case cases[] = {
        {0, {"1", "2"}, {"01", "01", "01", "01"}},
        {3, {"1", "2"}, {"02", "02", "02", "01"}},
        {4, {"2", "3"}, {"01", "01", "01"}},
        {5, {"2", "3"}, {"02", "01", "01"}},
        // Every level cleared: the last chapter full, not the first one empty.
        {7, {"2", "3"}, {"02", "02", "02"}},
    };
    for (const Case& c : cases) {
        NewRun();
        game_testing::WriteCatalogue(assets, "Level Setting_Lumio", {4, 3});
        engine::PlayerPrefs::SetInt("LevelIndex", c.levelIndex);
        UIMainMenu* menu = OpenMenu();
        ASSERT_TRUE(menu);
        std::vector<std::string> labels;
        // An unset label turns into "?", so it shows up as a mismatch in the comparison instead of
        // a null access.
        for (const auto& label : menu->Label_ChapterIndex) labels.push_back(label ? label->text : "?");
        EXPECT_EQ(labels, c.labels) << c.levelIndex;
        std::vector<std::string> sprites;
        for (const auto& dot : menu->LevelPoints()) {
            ASSERT_TRUE(dot && dot->activeSelf()) << c.levelIndex;
            EXPECT_EQ(dot->transform().parent(), menu->Obj_LevelPoint->transform().parent())
                << "cloned beside the template";
            const auto* image = dot->GetComponent<engine::Image>();
            ASSERT_TRUE(image && image->sprite) << c.levelIndex;
            const std::string& name = image->sprite->name();
            // The last two characters tell the two sprites apart. The check on the next line
            // covers the front of the name: rfind from position 0 finds the prefix only at the
            // very start.
            sprites.push_back(name.substr(name.size() - 2));
            EXPECT_EQ(name.rfind(menu->MainAtlas + "#guanka2_", 0), 0u) << name;
        }
        EXPECT_EQ(sprites, c.sprites) << c.levelIndex;
        EXPECT_FALSE(menu->Obj_LevelPoint->activeSelf()) << "the template stays hidden";
    }
}

TEST_F(UIMainMenuTest, TheStartButtonNamesTheLevelItPlays) {
    struct Case {
        int levelIndex;
        int lastPlay;
        int number;  // of the level as the player sees it
    };
    // Below index 4 the label is the index plus one, so 2 gives level 3. At index 4 all four
    // levels are cleared and the last played level decides instead: after 1 comes 2, and after 4
    // it goes round to 1.
    const Case cases[] = {{0, 0, 1}, {2, 0, 3}, {4, 1, 2}, {4, 4, 1}};
    for (const Case& c : cases) {
        NewRun();
        game_testing::WriteCatalogue(assets, "Level Setting_Lumio", {4});
        GameData::SetTestModeABType(GameModeType::Mode_B);
        engine::PlayerPrefs::SetInt("LevelIndex", c.levelIndex);
        engine::PlayerPrefs::SetInt("LevelLastPlay", c.lastPlay);
        UIMainMenu* menu = OpenMenu();
        ASSERT_TRUE(menu);
        EXPECT_EQ(menu->Label_Level->text, LocalizationSetting::GetStringFormat("2004", c.number))
            << c.levelIndex << "/" << c.lastPlay;
        EXPECT_EQ(engine::PlayerPrefs::GetInt("LevelLastPlay"), c.lastPlay) << "the menu only reads";
    }
}

TEST_F(UIMainMenuTest, StartInTheVillaModesLoadsTheNextLevelThroughTheLoadingScreen) {
    game_testing::WriteCatalogue(assets, "Level Setting_Lumio", {4});
    // Level names count from 0, so stored index 2 plays L0_2, and its scene must exist before the
    // start button loads it.
    WriteScene("L0_2");
    GameData::SetTestModeABType(GameModeType::Mode_B);
    engine::PlayerPrefs::SetInt("LevelIndex", 2);
    ASSERT_TRUE(Engine().scenes().LoadSceneNow("HouseScene"));
    EXPECT_EQ(OpenNames(), (std::vector<std::string>{"MainMenu"})) << "the villa opens its main menu";
    // Lets the opening clip run out; until then the menu ignores taps.
    harness->StepSeconds(0.5);
    harness->ClearTrace();
    Tap("Btn_StartGame");
    // The order matters here: the menu is gone before the loading screen opens, the scene loads
    // while that screen is up, and the HUD opens after it has closed.
    EXPECT_EQ(Story(), (std::vector<std::string>{"window_close:MainMenu", "window_open:Preloading", "scene:L0_2",
                                               "window_close:Preloading", "window_open:GamePlay"}));
    EXPECT_EQ(UIGamePlay::lastStartType, LevelStartType::MainStart);
    EXPECT_EQ(Sounds().front(), "Common:button");
    EXPECT_EQ(shell->CallsNamed("PlayUIImpactFeedback").size(), 1u);
}

TEST_F(UIMainMenuTest, StartInTheOtherModesOpensTheHudOverTheLoadedLevel) {
    game_testing::WriteCatalogue(assets, "Level Setting_Lumio", {4});
    WriteScene("L0_1");
    engine::PlayerPrefs::SetInt("LevelIndex", 1);
    // Loads the level itself first, so that the menu comes up over it and the start button has no
    // scene left to load.
    GameManager::SetConfigToLoadScene(LevelSetting::Instance()->GetLevelByIndex(1), false);
    harness->Step(2);
    ASSERT_EQ(OpenNames(), (std::vector<std::string>{"MainMenu"})) << "no start kind: the menu over the level";
    harness->StepSeconds(0.5);
    EXPECT_EQ(UIMainMenu::Instance()->Label_Level->text, LocalizationSetting::GetStringFormat("2004", 2));
    harness->ClearTrace();
    Tap("Btn_StartGame");
    // The trace was cleared just before the tap, so a scene load listed here could only have
    // followed it.
    EXPECT_TRUE(harness->TraceEvents("scene_loaded").empty()) << "the level is loaded already";
    EXPECT_EQ(OpenNames(), (std::vector<std::string>{"GamePlay"}));
    EXPECT_EQ(UIGamePlay::lastStartType, LevelStartType::MainStart);
}

TEST_F(UIMainMenuTest, TheMenuClosesWithItsClipAndIsGoneOnceItHasPlayed) {
    UIMainMenu* menu = OpenMenu();
    ASSERT_TRUE(menu);
    // The plain pointer must not be followed once the window is destroyed. The Ref reads as null
    // from then on, which is how the test sees the end of the menu.
    const engine::Ref<UIMainMenu> ref(menu);
    menu->Close();
    EXPECT_TRUE(OpenNames().empty()) << "off the list at once";
    EXPECT_EQ(UIMainMenu::Instance(), menu);
    // The two steps bracket the closing clip: the menu still exists after 0.2 seconds and is gone
    // by 0.3.
    harness->StepSeconds(0.2);
    EXPECT_TRUE(ref.get()) << "still playing its closing clip";
    harness->StepSeconds(0.1);
    EXPECT_FALSE(ref.get());
    EXPECT_EQ(UIMainMenu::Instance(), nullptr);
}

TEST_F(UIMainMenuTest, TapsDuringTheOpeningClipDoNothing) {
    // Opened through the manager directly, so that the opening clip is still running when the
    // first tap comes.
    UIMainMenu* menu = manager->OpenWindow<UIMainMenu>(EUIName::MainMenu);
    ASSERT_TRUE(menu);
    harness->StepSeconds(0.25);  // the start button has risen into view
    EXPECT_TRUE(menu->inputGuarded());
    Tap("Btn_StartGame");
    EXPECT_EQ(OpenNames(), (std::vector<std::string>{"MainMenu"}));
    harness->StepSeconds(0.1);
    EXPECT_FALSE(menu->inputGuarded());
    // The same tap as before, now with the guard off. That it works shows the button was in reach
    // earlier and the guard alone held it back.
    Tap("Btn_StartGame");
    EXPECT_EQ(OpenNames(), (std::vector<std::string>{"GamePlay"})) << "once the clip is over, the tap starts";
}

// Every button but the test ones plays the button sound and vibrates once; a screen that comes later
// leaves the menu open and says so in a floating tip; one that exists takes the menu's place.
TEST_F(UIMainMenuTest, ButtonsSoundVibrateAndLeaveAWayOn) {
    // Gives the settings window an asset to open from; without one the tap would end in the "no
    // window asset" error.
    WriteWindow("Setting");
    struct Case {
        const char* button;
        std::vector<std::string> windows;  // open afterwards
        bool comingSoon;
    };
    const Case cases[] = {
        {"Btn_Setting", {"Setting"}, false},
        {"Btn_Skin", {"MainMenu", "FloatingTips"}, true},
        {"Btn_Room", {"MainMenu", "FloatingTips"}, true},
        {"Btn_Visitor", {"MainMenu", "FloatingTips"}, true},
        {"Btn_Share", {"MainMenu"}, false},
    };
    for (const Case& c : cases) {
        NewRun();
        GameData::SetTestModeABType(GameModeType::Mode_B);
        // Index 9 in Mode_B is past both limits, 6 and 7, so the room and visitor buttons are
        // shown and can be tapped.
        engine::PlayerPrefs::SetInt("LevelIndex", 9);
        ASSERT_TRUE(OpenMenu()) << c.button;
        harness->ClearTrace();
        shell->ClearCalls();
        log.Clear();
        Tap(c.button);
        EXPECT_EQ(OpenNames(), c.windows) << c.button;
        // Stops before front() is called on an empty list, which would be undefined.
        ASSERT_FALSE(Sounds().empty()) << c.button;
        EXPECT_EQ(Sounds().front(), "Common:button") << c.button;
        EXPECT_EQ(shell->CallsNamed("PlayUIImpactFeedback").size(), 1u) << c.button;
        EXPECT_EQ(log.Count(LogType::Log, "is not available yet; the menu stays open"), c.comingSoon ? 1 : 0)
            << c.button;
        // A screen that comes later must be answered by the tip, without an attempt to open its
        // window.
        EXPECT_EQ(log.Count(LogType::Error, "no window asset"), 0) << c.button;
    }
}

TEST_F(UIMainMenuTest, AScreenThatCannotBeBuiltBringsTheMenuBack) {
    // A lone brace is not valid JSON, so the asset is there but no window can be built from it.
    assets.Write("UI/Setting.prefab.json", "{");
    ASSERT_TRUE(OpenMenu());
    // Keeps hold of the first menu without relying on it staying alive. Whether it is still
    // closing or already destroyed, the comparison below passes only if a different menu has taken
    // its place.
    const engine::Ref<UIMainMenu> first(UIMainMenu::Instance());
    Tap("Btn_Setting");
    EXPECT_EQ(OpenNames(), (std::vector<std::string>{"MainMenu"}));
    EXPECT_NE(UIMainMenu::Instance(), first.get()) << "a new menu, the old one closed with every window";
    EXPECT_EQ(log.Count(LogType::Error, "no window asset 'UI/Setting'"), 1);
}

}  // namespace
}  // namespace rv
