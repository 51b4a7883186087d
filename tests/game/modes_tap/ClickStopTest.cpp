// Click stop: three sliders (each moving x from -3 to 3 over 3 s once its unit comes into play) stopped
// one after another by releases anywhere on the screen. Unit0's mark is at x 0, Unit1's at x 0 but 4
// deeper, Unit2's at x 2 (a slider held at its end, x 3, lies exactly the threshold away).
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/core/Object.h"
#include "game/modes_tap/ModesTapFixture.h"
#include "modes/GModeClickSelect.h"
#include "modes/GModeClickStopController.h"
#include "modes/GModeClickStopUnit.h"

namespace modes_tap_testing {
namespace {

constexpr const char* kScene = "ModesTapClickStop";

class ClickStopTest : public ModesTapFixture {
protected:
    void SetUp() override {
        ModesTapFixture::SetUp();
        Load(kScene);
        mode = Get<rv::GModeClickStopController>("ClickStop");
    }
    float SliderX(int i) { return Find("Slider" + std::to_string(i))->transform().position().x; }
    engine::Object* Unit(int i) { return Find("Unit" + std::to_string(i)); }

    // A release anywhere: nothing in the scene is hit at this point.
    static std::string Taps(const std::vector<double>& times) {
        std::string out = "[";
        for (double t : times)
            out += (out.size() > 1 ? ", " : "") + std::string("{\"t\": ") + std::to_string(t) +
                   ", \"tap\": [650, 640]}";
        return out + "]";
    }

    rv::GModeClickStopController* mode = nullptr;
};

TEST_F(ClickStopTest, UnitsWaitHiddenUntilTheirTurn) {
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Unit(i)->activeSelf()) << i;
    Begin(*mode);
    harness->StepSeconds(1.0);
    EXPECT_TRUE(Unit(0)->activeSelf());
    EXPECT_FALSE(Unit(1)->activeSelf());
    EXPECT_GT(SliderX(0), -3.0f) << "the first slider moves once its unit is in play";
    EXPECT_FLOAT_EQ(SliderX(1), -3.0f);
}

TEST_F(ClickStopTest, AllUnitsArePlayedAndThenJudgedInThePlane) {
    struct Row {
        const char* what;
        std::vector<double> taps;  // press times; each release follows 0.05 s later
        float unit2Threshold;
        std::string key;
        float x[3];  // where the sliders stopped (approximately)
    };
    const Row rows[] = {
        {"all on their marks; depth alone and a distance equal to the threshold pass",
         {1.5, 3.0, 6.5},
         1.0f,
         "a",
         {0.1f, 0.0f, 3.0f}},
        {"a distance just over the threshold fails", {1.5, 3.0, 6.5}, 0.999f, "b", {0.1f, 0.0f, 3.0f}},
        {"the first stopped too early: the others still play, then it fails",
         {0.3, 1.9, 5.5},
         1.0f,
         "b",
         {-2.3f, 0.2f, 3.0f}},
        {"the last stopped short", {1.5, 3.0, 4.5}, 1.0f, "b", {0.1f, 0.0f, 0.0f}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Restart();
        Load(kScene);
        mode = Get<rv::GModeClickStopController>("ClickStop");
        Get<rv::GModeClickStopUnit>("Unit2")->thresholdDistance = r.unit2Threshold;
        Begin(*mode);
        Play(Taps(r.taps));
        StepUntil(r.taps[2]);
        EXPECT_TRUE(finishes.empty()) << "nothing is judged before the last unit is stopped";
        EXPECT_TRUE(Unit(2)->activeSelf()) << "a miss does not cut the series short";
        StepUntil(r.taps[2] + 0.2);
        ASSERT_EQ(Keys(), std::vector<std::string>{r.key});
        EXPECT_EQ(ModeEnds(), std::vector<Json>{EndLine("GModeClickStopController", "ClickStop", r.key)});
        EXPECT_EQ(mode->NowIndex(), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(SliderX(i), r.x[i], 0.08f) << i;
            EXPECT_TRUE(Unit(i)->activeSelf()) << i << " stays in sight";
            EXPECT_FALSE(Get<rv::GModeClickStopUnit>("Unit" + std::to_string(i))->enabled()) << i;
            EXPECT_FALSE(Find("Slider" + std::to_string(i))->GetComponent<engine::Animation>()->isPlaying())
                << i;
        }
        // Stopped sliders stay where they are, and further releases change nothing.
        const float stopped = SliderX(0);
        Play(Taps({0.1}));
        harness->StepSeconds(1.0);
        EXPECT_FLOAT_EQ(SliderX(0), stopped);
        EXPECT_EQ(finishes.size(), 1u);
    }
}

TEST_F(ClickStopTest, TheReleaseThatStartsTheSeriesDoesNotStopTheFirstUnit) {
    // As a level does: the tap that finishes one mode begins the next in the same frame.
    auto* start = Get<rv::GModeClickSelect>("Start");
    start->Begin([this](const std::string&) { Begin(*mode); });
    Play(R"([{"t": 0.2, "tap": "Start"}])");
    StepUntil(0.5);
    ASSERT_TRUE(mode->enabled()) << "the tap began the series";
    const float early = SliderX(0);
    harness->StepSeconds(0.5);
    EXPECT_TRUE(Get<rv::GModeClickStopUnit>("Unit0")->enabled());
    EXPECT_GT(SliderX(0), early) << "still moving";
    EXPECT_FALSE(Unit(1)->activeSelf());
}

TEST_F(ClickStopTest, ASeriesWithoutUnitsIsJudgedAtOnce) {
    expectedLogs = {"has no units"};
    mode->units.clear();
    Begin(*mode);
    EXPECT_EQ(Keys(), std::vector<std::string>{"a"}) << "no unit can miss";
    EXPECT_FALSE(mode->enabled());
}

}  // namespace
}  // namespace modes_tap_testing
