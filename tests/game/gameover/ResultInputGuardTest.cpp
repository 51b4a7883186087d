// The result window's buttons wait for its opening clip: a quick tap meant for the level that lands on
// "Home" as the window pops up does nothing; once the window is up, "Home" goes home.
#include <gtest/gtest.h>

#include <string>

#include "engine/input/EventSystem.h"
#include "engine/input/InputState.h"
#include "game/gameover/GameOverFixture.h"

namespace rv {
namespace {

class ResultInputGuardTest : public gameover_testing::GameOverFixture {
protected:
    // The shown button of that name.
    static engine::Object* Shown(UIGameOver& window, const std::string& name) {
        for (engine::Button* button : window.gameObject().GetComponentsInChildren<engine::Button>(true)) {
            if (button->gameObject().name() == name && button->gameObject().activeInHierarchy())
                return &button->gameObject();
        }
        return nullptr;
    }
    bool LoadingOpened() const {
        for (const auto& e : harness->TraceEvents("window_open")) {
            if (e.value("window", std::string()) == "Preloading") return true;
        }
        return false;
    }
};

TEST_F(ResultInputGuardTest, HomeTakesATapOnlyOnceTheWindowHasPoppedIn) {
    struct Case {
        bool win;
        int pressFrame;  // frames of 1/60 s after the window opened
        bool home;
    };
    // The window's panels pop in over 0.35 s (21 frames).
    const Case cases[] = {{true, 4, false}, {false, 4, false}, {true, 18, false},
                          {true, 23, true},  {false, 23, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.win ? "win" : "loss") + ", pressed at frame " + std::to_string(c.pressFrame));
        Restart();
        UIGameOver* window = Result(2, c.win, false, 3);
        ASSERT_TRUE(window);
        EXPECT_NEAR(window->OpeningClipSeconds(), 0.35f, 1e-5f);
        engine::Object* home = Shown(*window, "Btn_Main");
        ASSERT_TRUE(home);
        const auto at = harness->engine().events().ScreenPointOf(*home);
        ASSERT_TRUE(at);
        Step(c.pressFrame - 1);
        harness->engine().input().Push({engine::PointerInput::Kind::Down, 0, *at});
        Step();
        harness->engine().input().Push({engine::PointerInput::Kind::Up, 0, *at});
        Step(3);
        EXPECT_EQ(LoadingOpened(), c.home);
        if (!c.home) {
            EXPECT_TRUE(IsOpen("GameOver")) << "the result stays";
            for (const std::string& sound : Sounds()) EXPECT_NE(sound, "Common:button") << "the tap made no sound";
        }
    }
}

}  // namespace
}  // namespace rv
