// The developer test window: game-mode cycling, the level jump, hints without video, coins, P.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/GameData.h"
#include "core/GameSetting.h"
#include "engine/input/InputState.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/windows/WindowsFixture.h"
#include "level/LevelSetting.h"
#include "ui/UIGamePlay.h"
#include "ui/UIPreloading.h"
#include "ui/UITest.h"

namespace rv {
namespace {

using windows_testing::WindowsFixture;

// Works the developer window both by direct calls and by taps, and checks what each action leaves
// in the shared game state: the start type on UIGamePlay, the hint flag, the coins and the active
// scene. The level jump is covered in two steps, first the pure conversion from typed text to
// index, then the whole way through the loading screen into the scene. That state is static, so
// the jump test begins a new run for each case.
class TestWindowTest : public WindowsFixture {
protected:
    UITest* OpenTest() {
        UITest* w = ui->OpenWindow<UITest>(EUIName::Test);
        EXPECT_NE(w, nullptr);
        // Lets the window finish opening before any tap, then clears the trace so that later sound
        // checks see the buttons alone.
        harness->StepSeconds(0.5);
        harness->ClearTrace();
        return w;
    }
};

TEST_F(TestWindowTest, ATypedLevelNumberIsClampedToTheCatalogue) {
    struct Case {
        const char* typed;
        int index;
    };
    const int count = static_cast<int>(LevelSetting::Instance()->Levels().size());
    ASSERT_GE(count, 2);
    // Players count levels from 1 and the catalogue from 0, so "2" gives index 1. "0" and "-5"
    // fall below the range and give 0, "999" gives the last index, text without a number gives 0,
    // and the leading space in " 3" is skipped.
    for (const Case c : {Case{"0", 0}, Case{"1", 0}, Case{"2", 1}, Case{"999", count - 1}, Case{"abc", 0}, Case{"", 0},
                         Case{"-5", 0}, Case{" 3", 2}}) {
        SCOPED_TRACE(std::string("typed '") + c.typed + "'");
        EXPECT_EQ(UITest::LevelIndexOf(c.typed, count), c.index);
    }
}

TEST_F(TestWindowTest, TheLevelJumpOpensTheFirstAndTheLastLevelThroughTheLoadingScreen) {
    const auto levels = LevelSetting::Instance()->Levels();
    struct Case {
        const char* typed;
        const char* scene;
    };
    // Scene names count from 1, so the last one carries the catalogue's size. The string must
    // outlive the loop, since the case keeps only a pointer into it.
    const std::string last = "Level_" + std::to_string(levels.size());
    for (const Case& c : {Case{"0", "Level_1"}, Case{"999", last.c_str()}}) {
        SCOPED_TRACE(c.typed);
        NewRun();
        WriteWindow("MainMenu", "", "UIWindowBase");
        UITest* w = OpenTest();
        ASSERT_NE(w, nullptr);
        w->Input_GM_Level->SetText(c.typed);
        w->ButtonEvent_GoLevel();
        // The start type is set by the button itself, before any scene has loaded; lastStartType
        // is checked only after the load, when the HUD has used it.
        EXPECT_EQ(UIGamePlay::GameLevelStartType, LevelStartType::MainStart);
        auto* loading = ui->GetOpenWindow<UIPreloading>(EUIName::Preloading);
        ASSERT_NE(loading, nullptr);
        EXPECT_EQ(OpenNames(), std::vector<std::string>{"Preloading"}) << "a jump opens no main menu";
        harness->StepSeconds(1.0);
        EXPECT_EQ(Engine().scenes().activeSceneName(), c.scene);
        EXPECT_EQ(UIGamePlay::lastStartType, LevelStartType::MainStart) << "the HUD started it as a main-menu start";
    }
}

TEST_F(TestWindowTest, ModesCycleHintsFlipCoinsAddAndClosingOpensTheMainMenu) {
    WriteWindow("MainMenu", "", "UIWindowBase");
    UITest* w = OpenTest();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Label_GM_ABTest->text, "1060-Mode_Default");
    EXPECT_EQ(w->Label_GM_HintNoVideo->text, "HintNoVideo: False");
    // Four taps go once round the cycle, and the last one wraps from 1063 to 1060.
    for (const char* label : {"1061-Mode_B", "1062-Mode_C", "1063-Mode_OldUser", "1060-Mode_Default"}) {
        TapNamed(w->gameObject(), "Btn_GM_ABTest");
        EXPECT_EQ(w->Label_GM_ABTest->text, label);
    }
    TapNamed(w->gameObject(), "Btn_HintNoVideo");
    EXPECT_TRUE(GameSetting::GM_HintNoVideo());
    EXPECT_EQ(w->Label_GM_HintNoVideo->text, "HintNoVideo: True");
    TapNamed(w->gameObject(), "Btn_HintNoVideo");
    EXPECT_FALSE(GameSetting::GM_HintNoVideo());
    // Read first, so the check holds for whatever balance the run starts with.
    const int coins = GameData::GetCoin();
    TapNamed(w->gameObject(), "Btn_Money");
    EXPECT_EQ(GameData::GetCoin(), coins + 10000);
    EXPECT_EQ(Sounds(), std::vector<std::string>{}) << "developer buttons are silent";

    // Press and release each get a frame of their own, so the window sees the key go down and it
    // is not left held for the taps that follow.
    Engine().input().PushKey(engine::KeyInput{engine::KeyCode::P, true});
    Step();
    Engine().input().PushKey(engine::KeyInput{engine::KeyCode::P, false});
    Step();
    const auto lines = log.Messages(engine::LogType::Log);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.starts_with("UITest audio: paused = True"); }));

    TapNamed(w->gameObject(), "Btn_Close");
    harness->StepSeconds(0.5);
    EXPECT_EQ(OpenNames(), std::vector<std::string>{"MainMenu"});
}

}  // namespace
}  // namespace rv
