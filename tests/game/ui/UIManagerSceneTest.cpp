/*
 * Checks which windows the UI manager leaves open when scenes change. Loading a scene closes the
 * open windows except GDPRTips, then opens one chosen by scene, game mode and start kind. The
 * villa picks its window by RoomSceneManager's open mode and falls back to the main menu if that
 * window is missing or broken. ReturnMainMenu goes through the loading screen, which then loads
 * the villa or a level. Mode, start kind and open mode are shared static values, so each case sets
 * the ones it depends on before the step under test.
 */
#include "ui/UIManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/SceneManager.h"
#include "game/ui/UiFixture.h"
#include "ui/UIPreloading.h"

namespace rv {
namespace {

using engine::LogType;

class UIManagerSceneTest : public ui_testing::UiFixture {
protected:
    // Test windows for every window the scene rules open, and the scenes they load.
    void WriteWindowsAndScenes() {
        for (const char* name : {"MessageBox", "GDPRTips", "MainMenu", "GamePlay", "LaunchLoading", "Room",
                                 "RoomMoney", "RoomVisitor"}) {
            WriteWindow(name);
        }
        for (const char* scene : {"ApplicationScene", "HouseScene", "Level7"}) WriteScene(scene);
    }
};

// In a level scene, Mode_Default and Mode_OldUser show the main menu when no start kind is set and
// the HUD otherwise; Mode_B and Mode_C go straight to the HUD. ApplicationScene opens the launch
// screen instead.
TEST_F(UIManagerSceneTest, SceneLoadRuleByGameModeAndStartKind) {
    struct Case {
        GameModeType mode;
        LevelStartType start;
        std::string scene;
        std::vector<std::string> windows;  // open after the load
    };
    const Case cases[] = {
        {GameModeType::Mode_Default, LevelStartType::None, "Level7", {"GDPRTips", "MainMenu"}},
        {GameModeType::Mode_Default, LevelStartType::MainStart, "Level7", {"GDPRTips", "GamePlay"}},
        {GameModeType::Mode_OldUser, LevelStartType::None, "Level7", {"GDPRTips", "MainMenu"}},
        {GameModeType::Mode_OldUser, LevelStartType::WinReplay, "Level7", {"GDPRTips", "GamePlay"}},
        {GameModeType::Mode_B, LevelStartType::None, "Level7", {"GDPRTips", "GamePlay"}},
        {GameModeType::Mode_C, LevelStartType::None, "Level7", {"GDPRTips", "GamePlay"}},
        {GameModeType::Mode_Default, LevelStartType::None, "ApplicationScene", {"GDPRTips", "LaunchLoading"}},
        // A villa without its room controller opens the window of its open mode itself.
        {GameModeType::Mode_B, LevelStartType::None, "HouseScene", {"GDPRTips", "MainMenu"}},
    };
    for (const Case& c : cases) {
        Restart();
        WriteWindowsAndScenes();
        GameData::SetTestModeABType(c.mode);
        UIGamePlay::GameLevelStartType = c.start;
        UIManager* m = CreateRoot();
        ASSERT_TRUE(m);
        // One window that the load must close and one that must survive it; this is why GDPRTips
        // leads each expected list.
        m->OpenWindow(EUIName::MessageBox);
        m->OpenWindow(EUIName::GDPRTips);
        // Cleared so that the count below covers this load alone.
        log.Clear();
        ASSERT_TRUE(Engine().scenes().LoadSceneNow(c.scene)) << c.scene;
        const std::string what = c.scene + " in mode " + std::to_string(static_cast<int>(c.mode)) +
                                 ", start " + std::to_string(static_cast<int>(c.start));
        EXPECT_EQ(OpenNames(), c.windows) << what;
        EXPECT_EQ(log.Count(LogType::Log, "========UI OnScene Loaded"), 1) << what;
        const auto music = harness->TraceEvents("music");
        ASSERT_EQ(music.size(), 1u) << what;
        EXPECT_EQ(music[0]["key"], "Common:BG") << what;
    }
}

// Loading a level leaves the callback waiting. The first villa load runs it and empties the
// member, so the second villa load has nothing left to run.
TEST_F(UIManagerSceneTest, VillaLoadRunsItsCallbackOnce) {
    WriteWindowsAndScenes();
    UIManager* m = CreateRoot();
    ASSERT_TRUE(m);
    int ran = 0;
    m->OnGameSceneLoaded = [&] { ++ran; };
    ASSERT_TRUE(Engine().scenes().LoadSceneNow("Level7"));
    EXPECT_EQ(ran, 0) << "only the villa scene runs it";
    ASSERT_TRUE(Engine().scenes().LoadSceneNow("HouseScene"));
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(m->OnGameSceneLoaded) << "cleared once run";
    ASSERT_TRUE(Engine().scenes().LoadSceneNow("HouseScene"));
    EXPECT_EQ(ran, 1);
}

TEST_F(UIManagerSceneTest, AWindowWithoutItsAssetFailsSoftlyOnASceneLoad) {
    WriteScene("Level7");
    UIManager* m = CreateRoot();
    ASSERT_TRUE(m);
    // This start kind makes the scene rule ask for GamePlay, the window whose asset is unreadable.
    UIGamePlay::GameLevelStartType = LevelStartType::MainStart;
    assets.Write("UI/GamePlay.prefab.json", "");  // a HUD asset that cannot be read
    log.Clear();
    ASSERT_TRUE(Engine().scenes().LoadSceneNow("Level7"));
    // Unlike the villa, a level scene has no fallback window: the list stays empty, but the load
    // still runs to its closing log line.
    EXPECT_TRUE(OpenNames().empty());
    EXPECT_GE(log.Count(LogType::Error, "UI/GamePlay"), 1);
    EXPECT_EQ(log.Count(LogType::Log, "========UI OnScene Loaded"), 1);
}

TEST_F(UIManagerSceneTest, AVillaWindowThatDoesNotExistYetGivesWayToTheMainMenu) {
    // Only the shipped windows: the room screen, the coin bonus and the visitor window come later.
    using Mode = RoomSceneManager::EOpenMode;
    UIManager* m = CreateRoot();
    ASSERT_TRUE(m);
    for (Mode mode : {Mode::Normal, Mode::Money, Mode::Visitor}) {
        // An open window that has to be gone afterwards, which shows that the fallback also closes
        // what was open.
        m->OpenWindow(EUIName::FloatingTips);
        RoomSceneManager::CurrentOpenMode = mode;
        log.Clear();
        UIManager::RoomSceneOpenUI();
        EXPECT_EQ(OpenNames(), (std::vector<std::string>{"MainMenu"})) << static_cast<int>(mode);
        EXPECT_EQ(log.Count(LogType::Log, "is not available; the main menu opens instead"), 1);
        // Availability is checked before opening, so a missing window leaves a plain log line and
        // no error.
        EXPECT_EQ(log.Count(LogType::Error, "no window asset"), 0) << "nothing is asked of a missing asset";
    }
}

TEST_F(UIManagerSceneTest, AVillaWindowThatCannotBeBuiltGivesWayToTheMainMenu) {
    // Unfinished JSON: the asset exists, so opening is really tried and logs an error, and only
    // then does the main menu take over.
    assets.Write("UI/Room.prefab.json", "{");
    UIManager* m = CreateRoot();
    ASSERT_TRUE(m);
    RoomSceneManager::CurrentOpenMode = RoomSceneManager::EOpenMode::Normal;
    UIManager::RoomSceneOpenUI();
    EXPECT_EQ(OpenNames(), (std::vector<std::string>{"MainMenu"}));
    EXPECT_EQ(log.Count(LogType::Error, "UIManager.OpenWindow: no window asset 'UI/Room'"), 1);
}

// Each open mode has its own window, and None means the main menu. The result is exactly one
// window, whatever was open before.
TEST_F(UIManagerSceneTest, RoomSceneOpensTheWindowOfItsOpenMode) {
    using Mode = RoomSceneManager::EOpenMode;
    struct Case {
        Mode mode;
        std::string window;
    };
    const Case cases[] = {{Mode::None, "MainMenu"},
                          {Mode::Normal, "Room"},
                          {Mode::Money, "RoomMoney"},
                          {Mode::Visitor, "RoomVisitor"}};
    UIManager::RoomSceneOpenUI();  // without a window manager: nothing happens
    WriteWindowsAndScenes();
    UIManager* m = CreateRoot();
    ASSERT_TRUE(m);
    for (const Case& c : cases) {
        // Opened anew for each case, so that every pass has something to close besides the
        // previous case's window.
        m->OpenWindow(EUIName::MessageBox);
        RoomSceneManager::CurrentOpenMode = c.mode;
        UIManager::RoomSceneOpenUI();
        EXPECT_EQ(OpenNames(), (std::vector<std::string>{c.window})) << c.window;
    }
}

// Mode_B and Mode_C return to the villa. The other two modes load the level scene of the stored
// index: 3 in a catalogue of ten levels gives "L0_3".
TEST_F(UIManagerSceneTest, ReturnMainMenuGoesThroughTheLoadingScreen) {
    struct Case {
        GameModeType mode;
        std::string scene;
    };
    const Case cases[] = {
        {GameModeType::Mode_B, "HouseScene"},
        {GameModeType::Mode_C, "HouseScene"},
        {GameModeType::Mode_Default, "L0_3"},
        {GameModeType::Mode_OldUser, "L0_3"},
    };
    for (const Case& c : cases) {
        Restart();
        WriteWindowsAndScenes();
        game_testing::WriteCatalogue(assets, "Level Setting_Lumio", {10});
        WriteScene("L0_3");
        GameData::SetLevelIndex(3);
        GameData::SetTestModeABType(c.mode);
        UIManager* m = CreateRoot();
        ASSERT_TRUE(m);
        int ran = 0;
        // The callback belongs to the villa load, so it runs once for HouseScene and not at all
        // when the way back leads to a level scene.
        m->ReturnMainMenu([&] { ++ran; });
        EXPECT_EQ(OpenNames(), (std::vector<std::string>{"Preloading"})) << c.scene;
        EXPECT_TRUE(m->GetOpenWindow<UIPreloading>(EUIName::Preloading)) << "the shipped loading screen";
        Step(2);  // the first frame asks for the load; it happens at that frame's end
        const auto loaded = harness->TraceEvents("scene_loaded");
        ASSERT_EQ(loaded.size(), 1u) << c.scene;
        EXPECT_EQ(loaded[0]["scene"], c.scene);
        EXPECT_EQ(ran, c.scene == "HouseScene" ? 1 : 0) << c.scene;
    }
}

}  // namespace
}  // namespace rv
