// The order of one frame's phases, the clocks, and headless frame times.
#include <gtest/gtest.h>

#include <cmath>

#include "Caller.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineModule.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/input/EventSystem.h"
#include "engine/input/InputSource.h"
#include "engine/input/InputState.h"
#include "engine/input/Raycaster.h"
#include "support/WorldFixture.h"

namespace {

using engine::Object;
using testing_support::EngineHarness;

// Writes each module callback into the same log as the component hooks, so one list shows how the
// two interleave.
class RecordingModule : public engine::EngineModule {
public:
    void OnBeginFrame() override { EngineHarness::Mark("Module", "OnBeginFrame"); }
    void OnFixedStep(float dt) override {
        // Rounded rather than cut off, because 0.02f is slightly below 0.02 and truncating could
        // give 19.
        EngineHarness::Mark("Module",
                            "OnFixedStep " + std::to_string(static_cast<int>(std::lround(dt * 1000))) + "ms");
    }
    void OnRender() override { EngineHarness::Mark("Module", "OnRender"); }
    void OnEndFrame() override { EngineHarness::Mark("Module", "OnEndFrame"); }
};

class RecordingSource : public engine::InputSource {
public:
    void Poll(engine::Engine&) override { EngineHarness::Mark("Source", "Poll"); }
};

// Marks the event system's pass: it looks under the mouse when the mouse moves.
class RecordingRaycaster : public engine::Raycaster {
public:
    int priority() const override { return kUiPriority; }
    void Raycast(engine::Vector2, std::vector<engine::RaycastResult>&) override {
        EngineHarness::Mark("Events", "Raycast");
    }
};

// Both parameters are taken by value: the coroutine keeps its own copies across the suspension,
// while a reference to the caller's temporaries would dangle by the time it resumes.
template <class Wait>
engine::Routine MarkAfter(std::string name, Wait wait) {
    co_await wait;
    EngineHarness::Mark("R", name);
}

class FrameOrder : public testing_support::WorldFixture {};

TEST_F(FrameOrder, PhasesRunInTheirOrder) {
    h.engine().AddModule(std::make_unique<RecordingModule>());
    h.engine().AddInputSource(std::make_unique<RecordingSource>());
    RecordingRaycaster raycaster;
    h.engine().events().AddRaycaster(&raycaster);

    auto* a = Make("A")->AddComponent<core_tests::Caller>();
    Object* doomed = Make("Doomed");
    doomed->AddComponent<testing_support::Probe>();
    // Gets the Start calls out of the way, so that the frame under test holds only what every
    // frame does plus what is queued below.
    h.Step();
    // One routine for each kind of wait, all started between frames, so each must resume in its
    // own phase of the next frame. The 0.01 s wait is shorter than the 0.02 s frame and so comes
    // due in it too.
    a->StartCoroutine(MarkAfter("fixed", engine::WaitForFixedUpdate()));
    a->StartCoroutine(MarkAfter("next frame", engine::NextFrame()));
    a->StartCoroutine(MarkAfter("seconds", engine::WaitForSeconds(0.01f)));
    a->StartCoroutine(MarkAfter("end of frame", engine::WaitForEndOfFrame()));
    a->Invoke("Ping", 0.0f);
    // Deferred, so Doomed still takes part in every phase and goes only after the end-of-frame
    // routines, just before the module's OnEndFrame.
    world.Destroy(doomed);
    // The mouse moves: the event system looks under it.
    h.engine().input().Push({engine::PointerInput::Kind::Move, 0, {5, 5}});
    h.TakeHooks();
    h.Step();
    EXPECT_EQ(h.TakeHooks(), Log({"Source.Poll", "Module.OnBeginFrame", "A.FixedUpdate", "Doomed.FixedUpdate",
                                  "Module.OnFixedStep 20ms", "R.fixed", "Events.Raycast", "A.Update",
                                  "Doomed.Update", "R.next frame", "R.seconds", "A.Ping", "A.LateUpdate",
                                  "Doomed.LateUpdate", "Module.OnRender", "R.end of frame",
                                  "Doomed.OnDisable", "Doomed.OnDestroy", "Module.OnEndFrame"}));
    // The event system was given the address of a local object, while the engine lives on in the
    // fixture. It has to be removed before the local goes out of scope.
    h.engine().events().RemoveRaycaster(&raycaster);
}

TEST_F(FrameOrder, PendingStartsRunBeforeTheFixedStepsAndAgainBeforeUpdate) {
    h.engine().AddModule(std::make_unique<RecordingModule>());
    auto* a = Make("A")->AddComponent<testing_support::Probe>();
    // A's first fixed step enables B: B starts before the frame's Update, not in the next frame.
    auto* b = Make("B")->AddComponent<testing_support::Probe>();
    // Disabled before its first frame, B doesn't get its Start in the pass before the fixed steps.
    // Being enabled inside A's fixed step, it also misses that step's FixedUpdate but is started
    // in time for Update.
    b->SetEnabled(false);
    a->hooks.fixedUpdate = [b](testing_support::Probe&) { b->SetEnabled(true); };
    h.TakeHooks();
    h.Step();
    EXPECT_EQ(h.TakeHooks(), Log({"Module.OnBeginFrame", "A.Start", "A.FixedUpdate", "B.OnEnable",
                                  "Module.OnFixedStep 20ms", "B.Start", "A.Update", "B.Update",
                                  "A.LateUpdate", "B.LateUpdate", "Module.OnRender", "Module.OnEndFrame"}));
}

TEST(FrameClock, FixedStepsFollowGameTimeAndSeeFixedClocks) {
    EngineHarness h(RV_TEST_FIXTURES, 60);
    auto* a = h.engine().world().CreateObject("A")->AddComponent<testing_support::Probe>();
    std::vector<double> fixedTimes;
    std::vector<float> fixedDeltas;
    // The same calls to Time answer differently by phase: inside a fixed step time and deltaTime
    // read the fixed clock, in Update the frame's.
    a->hooks.fixedUpdate = [&](testing_support::Probe&) {
        EXPECT_TRUE(engine::Time::inFixedTimeStep());
        fixedTimes.push_back(engine::Time::timeAsDouble());
        fixedDeltas.push_back(engine::Time::deltaTime());
    };
    a->hooks.update = [](testing_support::Probe&) {
        EXPECT_FALSE(engine::Time::inFixedTimeStep());
        EXPECT_NEAR(engine::Time::deltaTime(), 1.0f / 60.0f, 1e-7f);
    };
    // Frames of 1/60 s and steps of 0.02 s don't line up, so some frames run no fixed step; only
    // the total over the six is fixed.
    h.Step(6);  // 0.1 s: five fixed steps of 0.02 s
    ASSERT_EQ(fixedTimes.size(), 5u);
    for (std::size_t i = 0; i < fixedTimes.size(); ++i) {
        EXPECT_NEAR(fixedTimes[i], 0.02 * static_cast<double>(i + 1), 1e-6);
        EXPECT_FLOAT_EQ(fixedDeltas[i], 0.02f);
    }
    EXPECT_EQ(engine::Time::fixedDeltaTime(), 0.02f);
}

TEST(FrameClock, HeadlessFramesAdvanceExactlyOneFrameTime) {
    // Several rates, because 1/30, 1/60 and 1/144 have no exact binary form and a clock that adds
    // them up can drift.
    for (int fps : {30, 50, 60, 144}) {
        EngineHarness h(RV_TEST_FIXTURES, fps);
        h.Step(fps * 3);
        const engine::TimeState& t = h.engine().time();
        EXPECT_EQ(t.frameCount, static_cast<std::uint64_t>(fps * 3));
        // Compared exactly, unlike the clocks below: 432 frames at 144 a second must come to 3.0
        // with no rounding error left.
        EXPECT_EQ(t.unscaledTime, 3.0) << fps;
        EXPECT_NEAR(t.frameTime, 3.0, 1e-9) << fps;
        EXPECT_NEAR(t.realtimeSinceStartup, 3.0, 1e-9) << fps;
        EXPECT_FLOAT_EQ(t.unscaledDeltaTime, 1.0f / static_cast<float>(fps));
    }
}

TEST(FrameClock, TimeScaleScalesGameTimeOnly) {
    EngineHarness h(RV_TEST_FIXTURES, 50);
    h.Step(10);
    engine::Time::SetTimeScale(0.5f);
    h.Step(10);
    engine::Time::SetTimeScale(0.0f);
    h.Step(10);
    // Ten frames at full speed give 0.2 s, ten at half speed 0.1 s and ten frozen ones nothing,
    // which makes 0.3. Unscaled time counts all thirty frames at 0.02 s, which makes 0.6.
    EXPECT_NEAR(engine::Time::timeAsDouble(), 0.3, 1e-9);
    EXPECT_FLOAT_EQ(engine::Time::deltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(engine::Time::unscaledDeltaTime(), 0.02f);
    EXPECT_FLOAT_EQ(engine::Time::unscaledTime(), 0.6f);
    EXPECT_EQ(engine::Time::frameCount(), 30u);
    // Fixed steps follow game time, so 0.3 / 0.02 = 15, not the 30 that real time would give.
    EXPECT_EQ(h.engine().time().fixedStepCount, 15u);
}

}  // namespace
