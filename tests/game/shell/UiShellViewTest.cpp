/*
 * Runs the shell's toast and advert overlay inside a stepped engine and checks what a player would
 * see and what the caller is told. A test asks the view for a message or an advert, steps the
 * harness, then reads the shown flags and texts back from the overlay. Each advert's callback
 * appends its answer to one list, so that list gives the outcome, the order and the number of
 * reports. Taps go in as pointer input and reach the button through the engine's own event
 * handling.
 */
#include "shell/UiShellView.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/EventSystem.h"
#include "engine/input/InputState.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "support/EngineHarness.h"

namespace shell {
namespace {

class UiShellViewTest : public ::testing::Test {
protected:
    // Declared first: an advert still showing at the end of a test is cancelled as the view and the
    // engine go, and its callback records that here.
    std::vector<bool> results;
    // Members are destroyed in reverse order, so the engine outlives the view and both go before
    // the list that callbacks write to.
    testing_support::EngineHarness h;
    UiShellView view;

    void StartAdvert(double seconds, const std::string& placement = "level_end") {
        view.ShowAdvert(ShellView::AdvertKind::Rewarded, placement, seconds,
                        [this](bool watched) { results.push_back(watched); });
    }
    // Asks the view on each call instead of keeping a pointer, because an overlay whose object was
    // destroyed is replaced by another.
    UiShellOverlay& overlay() {
        UiShellOverlay* o = view.overlay();
        EXPECT_NE(o, nullptr);
        return *o;
    }
    // A press and release at the close button's centre, as the platform gives them.
    void TapClose() {
        engine::Object& button = overlay().closeButton()->gameObject();
        std::optional<engine::Vector2> at = h.engine().events().ScreenPointOf(button);
        ASSERT_TRUE(at.has_value());
        for (auto kind : {engine::PointerInput::Kind::Down, engine::PointerInput::Kind::Up}) {
            engine::PointerInput in;
            in.kind = kind;
            in.position = *at;
            // Press and release each get their own frame.
            h.engine().input().Push(in);
            h.Step();
        }
    }
};

TEST_F(UiShellViewTest, OverlayIsAKeptCanvasAboveEverything) {
    UiShellOverlay& o = overlay();
    engine::Object& root = o.gameObject();
    EXPECT_EQ(root.name(), UiShellView::kObjectName);
    auto* canvas = root.GetComponent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_GE(canvas->sortingOrder, 30000);
    EXPECT_EQ(h.engine().world().Find(UiShellView::kObjectName), &root);
    EXPECT_FALSE(o.toastShown());
    EXPECT_FALSE(o.advertShown());
    EXPECT_EQ(view.overlay(), &o);  // made once
}

TEST_F(UiShellViewTest, ToastShowsNearTheBottomForAboutTwoSeconds) {
    view.ShowMessage("Saved");
    UiShellOverlay& o = overlay();
    ASSERT_TRUE(o.toastShown());
    EXPECT_EQ(o.toastText()->text, "Saved");
    std::optional<engine::Vector2> at = h.engine().events().ScreenPointOf(o.toastText()->gameObject());
    ASSERT_TRUE(at.has_value());
    EXPECT_NEAR(at->x, 360.0f, 1.0f);
    EXPECT_LT(at->y, 1280.0f / 4);  // screen y grows upwards: the lower quarter

    // The toast must still show at 1.5 s and be gone at 2.1 s, which leaves room for rounding to
    // whole frames.
    h.StepSeconds(1.5);
    EXPECT_TRUE(o.toastShown());
    h.StepSeconds(0.6);
    EXPECT_FALSE(o.toastShown());
}

TEST_F(UiShellViewTest, ToastRunsWhileTheGameIsPaused) {
    engine::Time::SetTimeScale(0.0f);
    view.ShowMessage("Paused");
    // 125 frames, about 2.08 s at 60 a second, just past the toast's time.
    h.Step(60 * 2 + 5);
    EXPECT_FALSE(overlay().toastShown());
    // The time scale is static, so a zero left here would carry over into later tests.
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(UiShellViewTest, AdvertCountsDownAndReportsWatched) {
    StartAdvert(3.0);
    UiShellOverlay& o = overlay();
    ASSERT_TRUE(o.advertShown());
    EXPECT_EQ(o.advertTitle()->text, "Advert level_end");
    EXPECT_EQ(o.countdownText()->text, "3");
    // The countdown rounds up: 2.5 s left shows 3, 1.5 s shows 2 and 0.5 s shows 1. The last step
    // passes 3 s and reports.
    h.StepSeconds(0.5);
    EXPECT_EQ(o.countdownText()->text, "3");
    h.StepSeconds(1.0);
    EXPECT_EQ(o.countdownText()->text, "2");
    h.StepSeconds(1.0);
    EXPECT_EQ(o.countdownText()->text, "1");
    EXPECT_TRUE(results.empty());
    h.StepSeconds(0.6);
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_FALSE(o.advertShown());
    // More time after the end must not bring a second report.
    h.StepSeconds(2.0);
    EXPECT_EQ(results, std::vector<bool>{true});
}

TEST_F(UiShellViewTest, AdvertCountsDownWhileTheGameIsPaused) {
    engine::Time::SetTimeScale(0.0f);
    StartAdvert(1.0);
    h.Step(60 + 5);
    EXPECT_EQ(results, std::vector<bool>{true});
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(UiShellViewTest, TappingCloseReportsCancelledOnce) {
    StartAdvert(5.0);
    h.Step();
    TapClose();
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_FALSE(overlay().advertShown());
    // Runs past the advert's full 5 s, so a countdown still going after the tap would add a true.
    h.StepSeconds(6.0);
    EXPECT_EQ(results, std::vector<bool>{false});
}

TEST_F(UiShellViewTest, TappingElsewhereDoesNotClose) {
    StartAdvert(5.0);
    h.Step();
    for (auto kind : {engine::PointerInput::Kind::Down, engine::PointerInput::Kind::Up}) {
        engine::PointerInput in;
        in.kind = kind;
        in.position = {360, 400};
        h.engine().input().Push(in);
        h.Step();
    }
    // Only two frames have passed, so the countdown cannot have ended by itself.
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(overlay().advertShown());
}

TEST_F(UiShellViewTest, ANewAdvertCancelsTheShownOne) {
    StartAdvert(5.0, "first");
    StartAdvert(1.0, "second");
    // The first advert's false arrives inside the second call, before any frame is stepped.
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(overlay().advertTitle()->text, "Advert second");
    h.StepSeconds(1.2);
    // The extra parentheses keep the macro from splitting the braced list at its comma.
    EXPECT_EQ(results, (std::vector<bool>{false, true}));
}

TEST_F(UiShellViewTest, RemovedOverlayCancelsItsAdvertAndIsMadeAgain) {
    StartAdvert(5.0);
    UiShellOverlay* first = view.overlay();
    // The callback must run during the destruction itself, as no step follows. From here on
    // `first` dangles and must not be used.
    h.engine().world().DestroyImmediate(&first->gameObject());
    EXPECT_EQ(results, std::vector<bool>{false});
    view.ShowMessage("Back");
    ASSERT_NE(view.overlay(), nullptr);
    EXPECT_TRUE(view.overlay()->toastShown());
}

}  // namespace
}  // namespace shell
