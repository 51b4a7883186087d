/*
 * Checks which values a tween reports, in which frame, and when it completes. Run() creates a
 * probe whose Start launches the tween, then steps the engine; the callbacks write into `calls`
 * and `completed`, which the tests compare as a whole. Frames of a quarter second keep the
 * expected numbers exact.
 */
#include "core/BehaviourExtension.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "support/EngineHarness.h"
#include "support/Probe.h"

namespace rv {
namespace {

struct Call {
    float value;
    std::uint64_t frame;
    // Compares floats without tolerance. This works because the expected values, such as 0.625 and
    // 5.625, are exact in binary.
    bool operator==(const Call&) const = default;
};

// A tween started in a component's Start at 4 frames a second.
class TweenTest : public ::testing::Test {
protected:
    testing_support::EngineHarness h{RV_TEST_FIXTURES, 4};
    std::vector<Call> calls;
    std::vector<std::uint64_t> completed;

    void Run(std::optional<Easing::Type> type, float duration = 1.0f, bool withAction = true) {
        testing_support::Probe::Hooks hooks;
        // The arguments are captured by value because the component keeps the hook, while the
        // recorders are reached through `this`.
        hooks.start = [=, this](testing_support::Probe& p) {
            BehaviourExtension::Action action;
            if (withAction) action = [this](float v) { calls.push_back({v, engine::Time::frameCount()}); };
            auto done = [this] { completed.push_back(engine::Time::frameCount()); };
            // Without a type the call leaves the easing out, so the default of Tween itself is
            // tested.
            handle = type ? BehaviourExtension::Tween(p, 0.0f, 10.0f, duration, action, done, *type)
                          : BehaviourExtension::Tween(p, 0.0f, 10.0f, duration, action, done);
        };
        h.engine().world().CreateObject("tweener")->AddComponent<testing_support::Probe>("tweener", hooks);
        // A one-second tween ends in frame 5, so eight steps leave room to catch a surplus value
        // or a second completion.
        h.Step(8);
    }
    engine::RoutineHandle handle;
};

TEST_F(TweenTest, LinearAtFourFramesASecondEndsExactlyOnTheEndValue) {
    Run(std::nullopt);
    // The start value comes in the frame of Start itself; each later frame adds 0.25 * 10 = 2.5.
    EXPECT_EQ(calls, (std::vector<Call>{{0.0f, 1}, {2.5f, 2}, {5.0f, 3}, {7.5f, 4}, {10.0f, 5}}));
    EXPECT_EQ(completed, std::vector<std::uint64_t>{5});
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(TweenTest, EasedValuesFollowTheCurve) {
    Run(Easing::Type::QuadraticIn);
    // Progress is squared before scaling: 0.25 * 0.25 * 10 = 0.625 and 0.75 * 0.75 * 10 = 5.625.
    EXPECT_EQ(calls, (std::vector<Call>{{0.0f, 1}, {0.625f, 2}, {2.5f, 3}, {5.625f, 4}, {10.0f, 5}}));
    EXPECT_EQ(completed.size(), 1u);
}

TEST_F(TweenTest, ExplicitLinearMatchesTheDefault) {
    Run(Easing::Type::Linear);
    EXPECT_EQ(calls, (std::vector<Call>{{0.0f, 1}, {2.5f, 2}, {5.0f, 3}, {7.5f, 4}, {10.0f, 5}}));
}

TEST_F(TweenTest, AZeroDurationGivesTheEndValueAtOnce) {
    Run(std::nullopt, 0.0f);
    // The start value is skipped: one call with the end value, and completion in the same frame.
    EXPECT_EQ(calls, (std::vector<Call>{{10.0f, 1}}));
    EXPECT_EQ(completed, std::vector<std::uint64_t>{1});
}

TEST_F(TweenTest, WithoutAnActionNothingRunsAndNothingCompletes) {
    Run(std::nullopt, 1.0f, false);
    EXPECT_TRUE(calls.empty());
    // An empty action stops the tween from starting, so the completion callback, though supplied,
    // must not run either.
    EXPECT_TRUE(completed.empty());
    EXPECT_FALSE(handle.IsRunning());
}

}  // namespace
}  // namespace rv
