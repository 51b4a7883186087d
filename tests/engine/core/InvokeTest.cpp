// Delayed calls (Invoke, InvokeRepeating, CancelInvoke) and messages by method name.
#include <gtest/gtest.h>

#include "Caller.h"
#include "MixedCaller.h"
#include "engine/core/Engine.h"
#include "engine/core/Routine.h"
#include "support/LogCapture.h"
#include "support/WorldFixture.h"

namespace {

using core_tests::Caller;
using core_tests::MixedCaller;
using engine::LogType;
using engine::Object;
using testing_support::EngineHarness;

// Does not end by itself: it logs one tick as soon as it is started, then one per frame each time
// the wait resumes it, so it shows where in a frame routines run.
engine::Routine Ticker() {
    for (;;) {
        EngineHarness::Mark("R", "tick");
        co_await engine::NextFrame();
    }
}

// Shared by the tests below, which step the engine frame by frame and then ask in which frames a
// named hook line appeared.
class Invokes : public testing_support::WorldFixture {
protected:
    // Frames (1-based) in which `entry` was logged.
    std::vector<int> FramesOf(const std::string& entry) const {
        // Entries are compared as "who.hook", for example "A.Ping". A method called twice in one
        // frame gives that frame twice, so comparing whole vectors also catches double calls.
        std::vector<int> out;
        for (const auto& j : h.TraceEvents("hook")) {
            if (j["who"].get<std::string>() + "." + j["hook"].get<std::string>() == entry) {
                out.push_back(j["frame"].get<int>());
            }
        }
        return out;
    }
};

// One delay and the single frame in which the call is expected.
struct DelayCase {
    float delay;
    int frame;  // 50 frames a second: frame n is at 0.02 n seconds
};

void PrintTo(const DelayCase& c, std::ostream* os) {
    *os << "Invoke(\"Ping\", " << c.delay << ")";
}

class InvokeDelays : public Invokes, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(InvokeDelays, CallOnceInTheFirstFrameThatReachesTheDelay) {
    Caller* c = Make("A")->AddComponent<Caller>();
    c->Invoke("Ping", GetParam().delay);
    EXPECT_TRUE(c->IsInvoking("Ping"));
    // Five frames beyond the expected one, so that a second call would show up in the list.
    h.Step(GetParam().frame + 5);
    EXPECT_EQ(FramesOf("A.Ping"), std::vector<int>({GetParam().frame}));
    EXPECT_FALSE(c->IsInvoking("Ping"));
}

// The calls are made before frame 1, at time 0. A delay of 0.06 is reached at 3 x 0.02, in frame
// 3, and 0.3 in frame 15. A delay of 0 still waits for a frame to run, which is frame 1.
INSTANTIATE_TEST_SUITE_P(Delays, InvokeDelays,
                         ::testing::Values(DelayCase{0.0f, 1}, DelayCase{0.06f, 3}, DelayCase{0.1f, 5},
                                           DelayCase{0.3f, 15}, DelayCase{0.5f, 25}));

TEST_F(Invokes, DelayedCallsRunAfterUpdateAndRoutinesBeforeLateUpdate) {
    Caller* c = Make("A")->AddComponent<Caller>();
    // Gets Awake and Start out of the way, so the frame examined below holds just the per-frame
    // hooks.
    h.Step();
    c->StartCoroutine(Ticker());
    c->Invoke("Ping", 0.0f);
    // Drops the tick that Ticker logs at once on being started; the tick expected below is the one
    // from its first resume.
    h.TakeHooks();
    h.Step();
    EXPECT_EQ(h.TakeHooks(), Log({"A.FixedUpdate", "A.Update", "R.tick", "A.Ping", "A.LateUpdate"}));
}

TEST_F(Invokes, InvokeMadeDuringUpdateWaitsForTheNextFrame) {
    int updates = 0;
    Caller* c = Make("A")->AddComponent<Caller>();
    c->hooks.update = [&updates](testing_support::Probe& p) {
        // Made in frame 2's Update. Delayed calls run later in that same frame, yet a zero delay
        // does not join them: Ping comes in frame 3.
        if (++updates == 2) p.Invoke("Ping", 0.0f);
    };
    h.Step(4);
    EXPECT_EQ(FramesOf("A.Ping"), std::vector<int>({3}));
}

TEST_F(Invokes, RepeatingCallsKeepTheirPeriodUntilCancelled) {
    Caller* c = Make("A")->AddComponent<Caller>();
    // First call at 0.04 s, which is frame 2, then every 0.06 s or three frames: 5, 8, 11. The
    // next would be frame 14, which the ten steps after the cancel pass without a fifth call.
    c->InvokeRepeating("Ping", 0.04f, 0.06f);
    h.Step(12);
    EXPECT_EQ(FramesOf("A.Ping"), std::vector<int>({2, 5, 8, 11}));
    EXPECT_TRUE(c->IsInvoking("Ping"));
    c->CancelInvoke("Ping");
    EXPECT_FALSE(c->IsInvoking("Ping"));
    h.Step(10);
    EXPECT_EQ(FramesOf("A.Ping").size(), 4u);
}

TEST_F(Invokes, CancelByNameLeavesOtherMethodsCancelAllStopsEverything) {
    Caller* c = Make("A")->AddComponent<Caller>();
    c->InvokeRepeating("Ping", 0.02f, 0.02f);
    c->InvokeRepeating("Pong", 0.02f, 0.02f);
    h.Step(2);
    c->CancelInvoke("Ping");
    EXPECT_FALSE(c->IsInvoking("Ping"));
    EXPECT_TRUE(c->IsInvoking("Pong"));
    h.Step(2);
    // Frames 1 and 2 ran before the cancel; Pong goes on through 3 and 4.
    EXPECT_EQ(FramesOf("A.Ping"), std::vector<int>({1, 2}));
    EXPECT_EQ(FramesOf("A.Pong"), std::vector<int>({1, 2, 3, 4}));
    // Without a name, the pending calls of the component go, here the remaining Pong.
    c->CancelInvoke();
    EXPECT_FALSE(c->IsInvoking("Pong"));
    h.Step(2);
    EXPECT_EQ(FramesOf("A.Pong").size(), 4u);
}

TEST_F(Invokes, UnknownMethodLogsAnErrorAndIsDropped) {
    testing_support::LogCapture log;
    Caller* c = Make("A")->AddComponent<Caller>();
    c->Invoke("Nope", 0.0f);
    // Due in each of the three frames, so a count of exactly one error shows that the repeating
    // call is dropped after its first failure.
    c->InvokeRepeating("Nada", 0.0f, 0.02f);
    h.Step(3);
    EXPECT_EQ(log.Count(LogType::Error, "Caller.Nope"), 1);
    EXPECT_EQ(log.Count(LogType::Error, "Caller.Nada"), 1);
    EXPECT_FALSE(c->IsInvoking("Nope"));
    EXPECT_FALSE(c->IsInvoking("Nada"));
}

TEST_F(Invokes, DestroyCancelsPendingCalls) {
    Object* a = Make("A");
    Caller* onObject = a->AddComponent<Caller>("OnObject");
    Object* b = Make("B");
    Caller* alone = b->AddComponent<Caller>("Alone");
    Caller* other = b->AddComponent<Caller>("Other");
    onObject->InvokeRepeating("Ping", 0.02f, 0.02f);
    // Due in frame 3, while the component is destroyed in frame 2. The sibling Other has the same
    // delay on the same object and must still get its call.
    alone->Invoke("Ping", 0.06f);
    other->Invoke("Ping", 0.06f);
    h.Step();
    world.Destroy(a);
    world.Destroy(alone);
    h.Step(5);
    EXPECT_EQ(FramesOf("OnObject.Ping"), std::vector<int>({1, 2}));  // the frame of Destroy still runs
    EXPECT_EQ(FramesOf("Alone.Ping"), std::vector<int>{});
    EXPECT_EQ(FramesOf("Other.Ping"), std::vector<int>({3}));
}

TEST_F(Invokes, MethodsDeclaredByAParentClassAreFoundThroughADerivedOne) {
    MixedCaller* m = Make("M")->AddComponent<MixedCaller>("Mixed");
    m->Invoke("Ping", 0.0f);
    // Ping is declared by Caller, not by MixedCaller. The lookup has to climb to the parent's
    // methods and still call on the right part of an object whose Caller base is not at its start.
    h.Step();
    EXPECT_EQ(FramesOf("Mixed.Ping"), std::vector<int>({1}));
    EXPECT_TRUE(m->CallMethod("Say", "hello"));
    EXPECT_FALSE(m->CallMethod("Nope"));
    // CallMethod runs at once, outside a step, so its line carries the number of the last frame,
    // 1.
    EXPECT_EQ(FramesOf("Mixed.Say hello"), std::vector<int>({1}));
}

TEST_F(Invokes, SendMessageCallsEveryComponentDeclaringTheMethod) {
    Object* a = Make("A");
    a->AddComponent<Caller>("First");
    // Has no Say method and is passed over without stopping the message on its way to Mixed.
    a->AddComponent<testing_support::Probe>("Plain");
    a->AddComponent<MixedCaller>("Mixed");
    h.TakeHooks();
    EXPECT_TRUE(a->SendMessage("Say", "hi"));
    EXPECT_EQ(h.TakeHooks(), Log({"First.Say hi", "Mixed.Say hi"}));
}

TEST_F(Invokes, SendMessageWithoutAReceiverWarnsAndReturnsFalse) {
    testing_support::LogCapture log;
    Object* a = Make("Lonely");
    a->AddComponent<testing_support::Probe>();
    EXPECT_FALSE(a->SendMessage("Ping"));
    // One warning names both the method and the object, so whoever reads the log can find the
    // sender's target.
    EXPECT_EQ(log.Count(LogType::Warning, "Ping"), 1);
    EXPECT_EQ(log.Count(LogType::Warning, "Lonely"), 1);
}

}  // namespace
