/*
 * Steps the launch window frame by frame inside the test process and checks when it hands over and
 * to which scene. The hand-over waits for three things: a full bar, the tracking client and the
 * consent query. The first two tests open the window alone and set the last two by hand; the
 * others load the whole first scene through StartUp. Results are read from the trace, the stored
 * preferences and the HUD's static start kind. Times are given as frames at 60 per second, so the
 * 3.2 s of the bar are 192 frames. A run is prepared in a fixed order: NewRun, then preferences
 * and overrides, then StartUp, then the game mode, then the steps.
 */
#include "ui/UILaunchLoading.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameData.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/launch/LaunchFixture.h"
#include "level/GameManager.h"
#include "level/LevelConfig.h"
#include "telemetry/KorvathHelper.h"
#include "ui/UIGamePlay.h"
#include "ui/UIManager.h"
#include "ui/UIPreloading.h"

namespace rv {
namespace {

using engine::LogType;

class LaunchLoadingTest : public launch_testing::LaunchFixture {
protected:
    // The shipped launch window, opened as the first scene's load opens it, in game mode B after the
    // first play: its hand-over loads the villa.
    UILaunchLoading* OpenAlone() {
        // Mode and first-play mark together choose the villa, which is the scene HandedOver looks
        // for. Both are in place before the window opens. Without a root the result is null, so
        // callers assert on it.
        GameData::SetTestModeABType(GameModeType::Mode_B);
        engine::PlayerPrefs::SetInt(UILaunchLoading::kFirstPlayKey, 1);
        UIManager* m = CreateRoot();
        EXPECT_TRUE(m);
        return m ? m->OpenWindow<UILaunchLoading>(EUIName::LaunchLoading) : nullptr;
    }
    // Reads the trace and knows only the villa, so it is meaningful only after OpenAlone; a
    // hand-over to a level would go unseen.
    bool HandedOver() const { return LoadOf("HouseScene").has_value(); }
};

TEST_F(LaunchLoadingTest, TheBarFillsOverThreePointTwoSeconds) {
    ApplicationScene::GetGDPRFinish = true;
    UILaunchLoading* launch = OpenAlone();
    ASSERT_TRUE(launch);
    ASSERT_TRUE(launch->m_Slider);
    ASSERT_TRUE(launch->Im_Logo);
    EXPECT_TRUE(launch->Im_Logo->sprite) << "the logo artwork";
    // Consent and tracking are both ready before the first step, so the bar alone decides the
    // moment.
    KorvathHelper::Init("4242", kSigningKey);
    struct Point {
        int frame;
        float value;
    };
    // The bar grows by 1/192 a frame: 96 frames give 0.5, and at 191 it is one step short of full,
    // the last frame without a hand-over.
    for (const Point p : {Point{1, 1.0f / 192.0f}, Point{96, 0.5f}, Point{191, 191.0f / 192.0f}}) {
        StepToFrame(p.frame);
        EXPECT_NEAR(launch->m_Slider->value(), p.value, 1e-4f) << "frame " << p.frame;
        EXPECT_FALSE(HandedOver()) << "frame " << p.frame;
    }
    Step();
    EXPECT_TRUE(HandedOver()) << "at 3.2 s";
    EXPECT_FLOAT_EQ(launch->m_Slider->value(), 1.0f);
}

// Holds back one of the two conditions long after the bar is full, then supplies it. Either one
// missing must be enough to keep the window waiting.
TEST_F(LaunchLoadingTest, WaitsForTheTrackingClientAndTheConsentQuery) {
    struct Case {
        const char* name;
        bool trackingFirst;  // which of the two becomes ready last, at 5 s
    };
    for (const Case c : {Case{"consent last", true}, Case{"tracking last", false}}) {
        // The cases share static state. The second one needs a tracking client that is not yet
        // ready, although the first has already called Init, and a trace without the first one's
        // villa load.
        NewRun();
        if (c.trackingFirst) {
            KorvathHelper::Init("4242", kSigningKey);
        } else {
            ApplicationScene::GetGDPRFinish = true;
        }
        ASSERT_TRUE(OpenAlone()) << c.name;
        // Frame 300 is 5 s, 108 frames after the bar is full, so only the missing condition can
        // still hold the window.
        StepToFrame(300);
        EXPECT_FALSE(HandedOver()) << c.name;
        if (c.trackingFirst) {
            ApplicationScene::GetGDPRFinish = true;
        } else {
            KorvathHelper::Init("4242", kSigningKey);
        }
        Step();
        const auto loaded = LoadOf("HouseScene");
        ASSERT_TRUE(loaded) << c.name;
        // The window reacts in the very next frame, 301, with no further delay after the last
        // condition is met.
        EXPECT_EQ((*loaded)["frame"], 301) << c.name;
    }
}

// Walks each combination of four game modes and the first-play mark through the whole start-up,
// and checks scene, load frame, start kind and the window left on top.
TEST_F(LaunchLoadingTest, TheHandOverFollowsTheGameModeAndTheFirstPlay) {
    struct Case {
        GameModeType mode;
        bool firstPlayDone;
        std::string scene;
        int frame;                   // of the load
        LevelStartType start;        // the run's start kind, taken over by the HUD
        const char* window;          // opened over the new scene
        bool throughLoadingScreen;
    };
    // In modes B and C a first play starts at the first level, L0_0, whatever "LevelIndex" says,
    // and a later one goes to the villa. The other two modes load the current level both times;
    // there the mark decides only between the HUD and the main menu.
    const Case cases[] = {
        {GameModeType::Mode_B, false, "L0_0", 192, LevelStartType::MainStart, "GamePlay", false},
        {GameModeType::Mode_C, false, "L0_0", 192, LevelStartType::MainStart, "GamePlay", false},
        {GameModeType::Mode_B, true, "HouseScene", 192, LevelStartType::None, "MainMenu", false},
        {GameModeType::Mode_C, true, "HouseScene", 192, LevelStartType::None, "MainMenu", false},
        // The player's current level ("LevelIndex" 2) through an invisible loading screen, a frame later.
        {GameModeType::Mode_Default, false, "L0_2", 193, LevelStartType::MainStart, "GamePlay", true},
        {GameModeType::Mode_OldUser, false, "L0_2", 193, LevelStartType::MainStart, "GamePlay", true},
        {GameModeType::Mode_Default, true, "L0_2", 193, LevelStartType::None, "MainMenu", true},
        {GameModeType::Mode_OldUser, true, "L0_2", 193, LevelStartType::None, "MainMenu", true},
    };
    for (const Case& c : cases) {
        NewRun();
        RemoteConfigReady();
        engine::PlayerPrefs::SetInt("LevelIndex", 2);
        // Runs share one data folder, so the mark stored by the case before would otherwise turn a
        // first play into a later one.
        engine::PlayerPrefs::DeleteKey(UILaunchLoading::kFirstPlayKey);
        if (c.firstPlayDone) engine::PlayerPrefs::SetInt(UILaunchLoading::kFirstPlayKey, 1);
        ASSERT_TRUE(StartUp());
        // Set after the first scene has loaded and before any step, so the mode is in force well
        // ahead of the hand-over at frame 192.
        GameData::SetTestModeABType(c.mode);
        const std::string what = c.scene + " in mode " + std::to_string(static_cast<int>(c.mode)) +
                                 (c.firstPlayDone ? ", played before" : ", first play");
        StepToFrame(192);
        if (c.throughLoadingScreen) {
            // At frame 192 the loading screen is already open while the level loads only in frame
            // 193, so this is the moment to look at it.
            UIPreloading* loading = UIManager::Instance()->GetOpenWindow<UIPreloading>(EUIName::Preloading);
            ASSERT_TRUE(loading) << what;
            EXPECT_EQ(loading->m_CanvasGroup->alpha, 0.0f) << "no loading screen is seen; " << what;
        }
        // One frame beyond the load, so that the new scene's windows have had their start before
        // they are checked.
        StepToFrame(c.frame + 1);
        std::vector<std::string> scenes;
        for (const auto& e : harness->TraceEvents("scene_loaded")) scenes.push_back(e["scene"]);
        // Comparing the full list also rules out a detour through another scene.
        EXPECT_EQ(scenes, (std::vector<std::string>{"ApplicationScene", c.scene})) << what;
        const auto loaded = LoadOf(c.scene);
        ASSERT_TRUE(loaded) << what;
        EXPECT_EQ((*loaded)["frame"], c.frame) << what;
        EXPECT_EQ(GameData::ABGameType(), c.mode) << what;
        ASSERT_TRUE(Stored(UILaunchLoading::kFirstPlayKey)) << what;
        EXPECT_EQ(Stored(UILaunchLoading::kFirstPlayKey)->i, 1) << what;
        // With the HUD the kind is found in lastStartType, where it was moved. With the main menu
        // no HUD has started, and the static must still be None, as the table says.
        const bool hud = std::string(c.window) == "GamePlay";
        // The HUD takes the start kind over at its start and leaves None for the next run.
        EXPECT_EQ(hud ? UIGamePlay::lastStartType : UIGamePlay::GameLevelStartType, c.start) << what;
        EXPECT_EQ(UIGamePlay::GameLevelStartType, LevelStartType::None) << what;
        bool preloadingOpened = false;
        bool hudOpened = false;
        for (const auto& e : harness->TraceEvents("window_open")) {
            preloadingOpened |= e["window"] == "Preloading";
            hudOpened |= e["window"] == "GamePlay";
        }
        EXPECT_EQ(hudOpened, hud) << what;
        // The last entry of the list is the window opened over the others.
        const auto open = UIManager::Instance()->List_Window;
        ASSERT_FALSE(open.empty()) << what;
        EXPECT_EQ(open.back()->gameObject().name(), c.window) << "the player has a way on; " << what;
        // The villa is not a level, so the current level is checked only for the level scenes.
        if (c.scene != "HouseScene") {
            ASSERT_TRUE(GameManager::CurrentLevel) << what;
            EXPECT_EQ(GameManager::CurrentLevel->SceneName(), c.scene) << what;
        }
        EXPECT_EQ(preloadingOpened, c.throughLoadingScreen) << what;
        log.Clear();
    }
}

// The stored mark says played before, and Mode_Default would normally use the loading screen and
// frame 193. The override beats both: position 1 loads L0_1 directly in frame 192 with the start
// kind of a first play.
TEST_F(LaunchLoadingTest, AStartLevelGoesThereAsAFirstPlayInAnyMode) {
    for (GameModeType mode : {GameModeType::Mode_B, GameModeType::Mode_Default}) {
        NewRun();
        RemoteConfigReady();
        engine::PlayerPrefs::SetInt(UILaunchLoading::kFirstPlayKey, 1);
        // Must follow NewRun, which clears the override.
        UILaunchLoading::StartLevelOverride = 1;
        ASSERT_TRUE(StartUp());
        GameData::SetTestModeABType(mode);
        StepToFrame(193);
        const auto loaded = LoadOf("L0_1");
        ASSERT_TRUE(loaded) << static_cast<int>(mode);
        EXPECT_EQ((*loaded)["frame"], 192);
        EXPECT_EQ(UIGamePlay::lastStartType, LevelStartType::MainStart) << "the HUD took the start kind over";
        EXPECT_FALSE(UILaunchLoading::StartLevelOverride) << "used once";
        std::vector<std::string> opened;
        for (const auto& e : harness->TraceEvents("window_open")) opened.push_back(e["window"]);
        EXPECT_EQ(opened, (std::vector<std::string>{"LaunchLoading", "GamePlay"})) << "straight into the HUD";
    }
}

TEST_F(LaunchLoadingTest, AMissingLevelSceneFailsSoftly) {
    RemoteConfigReady();
    // The catalogue is rewritten with a single level whose scene file is then deleted, so the
    // hand-over picks a level that is listed but cannot be loaded.
    game_testing::WriteCatalogue(assets, "Level Setting_Lumio", {1});
    std::filesystem::remove(assets.path() / "Scenes" / "L0_0.scene.json");
    ASSERT_TRUE(StartUp());
    // Past both possible load frames, 192 and 193. The count of one below also shows that the
    // failed load is not tried again in each later frame.
    StepToFrame(200);
    EXPECT_EQ(log.Count(LogType::Error, "scene 'L0_0' not found"), 1);
    EXPECT_EQ(Engine().scenes().activeSceneName(), "ApplicationScene");
    // The first-play mark is stored even though the level never loaded.
    EXPECT_EQ(Stored(UILaunchLoading::kFirstPlayKey)->i, 1);
}

}  // namespace
}  // namespace rv
