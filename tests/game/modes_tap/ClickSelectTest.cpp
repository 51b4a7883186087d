// The mode contract, played on the tap mode: Begin, End once per begin, the trace, the tip request.
// The fixture scene also holds the digging marker, which must load like any component.
#include <functional>

#include "engine/core/Object.h"
#include "game/modes_tap/ModesTapFixture.h"
#include "game/modes_tap/TipCountingMode.h"
#include "modes/GModeClickSelect.h"

namespace modes_tap_testing {
namespace {

class ClickSelectTest : public ModesTapFixture {
protected:
    void SetUp() override {
        ModesTapFixture::SetUp();
        Load("ModesTapClickSelect");
        mode = Get<rv::GModeClickSelect>("Button");
    }
    rv::GModeClickSelect* mode = nullptr;
};

TEST_F(ClickSelectTest, ATapOnTheObjectEndsWithTheEmptyKeyAndTracesBothEnds) {
    Begin(*mode);
    EXPECT_TRUE(mode->enabled());
    Play(R"([{"t": 0.5, "tap": [600, 1200]}, {"t": 1.0, "tap": "Button"}, {"t": 2.0, "tap": "Button"}])");
    StepUntil(0.8);
    EXPECT_TRUE(finishes.empty()) << "a tap beside the object does nothing";
    StepUntil(3.0);
    EXPECT_EQ(Keys(), std::vector<std::string>{""}) << "the second tap reaches a mode that has ended";
    EXPECT_FALSE(mode->enabled());
    EXPECT_FALSE(mode->OnFinishEvent) << "the callback is cleared";
    auto begins = harness->TraceEvents("mode_begin");
    ASSERT_EQ(begins.size(), 1u);
    EXPECT_EQ(begins[0]["mode"], "GModeClickSelect");
    EXPECT_EQ(begins[0]["object"], "Button");
    EXPECT_EQ(ModeEnds(), std::vector<Json>{EndLine("GModeClickSelect", "Button", "")});
    EXPECT_FALSE(mode->IsFinish()) << "a mode without its own completion test reports false";
}

TEST_F(ClickSelectTest, EndActsOncePerBeginWhoeverCallsIt) {
    // Each row: what happens after Begin (taps played, then End calls by another party in that order).
    struct Row {
        const char* what;
        const char* steps;
        std::vector<std::string> laterEnds;
        std::vector<std::string> keys;
    };
    const Row rows[] = {
        {"End twice", "[]", {"a", "b"}, {"a"}},
        {"the tap first, then another party", R"([{"t": 0.2, "tap": "Button"}])", {"late"}, {""}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Restart();
        Load("ModesTapClickSelect");
        mode = Get<rv::GModeClickSelect>("Button");
        Begin(*mode);
        Play(r.steps);
        harness->StepSeconds(0.5);
        for (const std::string& key : r.laterEnds) mode->End(key);
        EXPECT_EQ(Keys(), r.keys);
        ASSERT_EQ(ModeEnds().size(), 1u);
        EXPECT_EQ(ModeEnds()[0]["key"], r.keys[0]);
    }
}

TEST_F(ClickSelectTest, EndBeforeBeginSwitchesAnEnabledModeOffAndCallsNothing) {
    // The tap mode does not switch itself off when created: it is running in all but its callback.
    ASSERT_TRUE(mode->enabled());
    mode->End("x");
    EXPECT_FALSE(mode->enabled());
    Play(R"([{"t": 0.2, "tap": "Button"}])");
    harness->StepSeconds(0.5);
    EXPECT_TRUE(finishes.empty());
    EXPECT_EQ(ModeEnds().size(), 1u) << "only the End before Begin";
}

TEST_F(ClickSelectTest, TheCallbackMayBeginTheModeAgain) {
    int rounds = 0;
    std::function<void(const std::string&)> again = [&](const std::string& key) {
        finishes.push_back({key, frame()});
        if (++rounds < 2) mode->Begin(again);
    };
    mode->Begin(again);
    Play(R"([{"t": 0.2, "tap": "Button"}, {"t": 0.6, "tap": "Button"}, {"t": 1.0, "tap": "Button"}])");
    harness->StepSeconds(1.5);
    EXPECT_EQ(Keys(), (std::vector<std::string>{"", ""})) << "the second Begin keeps its own callback";
    EXPECT_FALSE(mode->enabled());
    EXPECT_EQ(harness->TraceEvents("mode_begin").size(), 2u);
}

TEST_F(ClickSelectTest, BeginAsksForTheTipOnlyWhenShowTipsIsSet) {
    auto* probe = Get<TipCountingMode>("TipProbe");
    for (bool showTips : {false, true}) {
        SCOPED_TRACE(showTips);
        probe->tipRequests = 0;
        probe->showTips = showTips;
        // There is no in-level HUD in this scene: the mode begins all the same.
        Begin(*probe);
        EXPECT_TRUE(probe->enabled());
        EXPECT_EQ(probe->tipRequests, showTips ? 1 : 0);
        probe->End("a");
    }
    EXPECT_EQ(Keys(), (std::vector<std::string>{"a", "a"}));
}

}  // namespace
}  // namespace modes_tap_testing
