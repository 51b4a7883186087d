// Routines: where in the frame each wait resumes, handles, stop rules and faults.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>

#include "engine/core/Engine.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"
#include "support/LogCapture.h"
#include "support/WorldFixture.h"

namespace {

using engine::Object;
using engine::Routine;
using engine::RoutineHandle;
using testing_support::EngineHarness;
using testing_support::Probe;

// Runs coroutines on probes and checks where in a frame they resume, how they end and when their
// frames are freed. Mark writes a line into the same trace as the engine's hooks under the name
// "R", so the order of neighbouring entries shows between which hooks a routine ran. Small
// routines cover the waits, the ways of stopping and the faults; StartCoroutine runs one up to its
// first wait, and h.Step then drives the rest. The Routines fixture supplies the starter probe and
// the counting, and parameterized suites built on it run one scenario over many cases.
void Mark(const std::string& what) {
    EngineHarness::Mark("R", what);
}

// Takes the wait by value, so it lives in the coroutine frame while the routine is suspended.
// Condition waits cannot be copied and so have their own two functions below.
template <class Wait>
Routine MarkAround(Wait wait) {
    Mark("begin");
    co_await wait;
    Mark("resumed");
}

// A condition wait refers to its callable, so these keep it in their frames.
Routine MarkAroundUntil(std::function<bool()> condition) {
    Mark("begin");
    co_await engine::WaitUntil(condition);
    Mark("resumed");
}

Routine MarkAroundWhile(std::function<bool()> condition) {
    Mark("begin");
    co_await engine::WaitWhile(condition);
    Mark("resumed");
}

// With n of 0 there is no suspension, and the routine finishes inside StartCoroutine. The name is
// taken by value because the frame outlives the caller's argument.
Routine Frames(int n, std::string name) {
    for (int i = 0; i < n; ++i) co_await engine::NextFrame();
    Mark(name + " done");
}

// Started in frame 1, the child passes its two waits and ends in frame 3; the parent goes on in
// that same frame, right after the child's last mark.
Routine Nested() {
    Mark("begin");
    co_await Frames(2, "child");
    Mark("resumed");
}

// Differs from Nested in that the awaited routine was started on its own and does not belong to
// this one's frame.
Routine AwaitHandle(RoutineHandle other) {
    Mark("begin");
    co_await other;
    Mark("resumed");
}

// Marks once when started and once in each later frame while it runs, so counting its ticks over
// some frames tells whether it still runs.
Routine Ticker() {
    for (;;) {
        Mark("tick");
        co_await engine::NextFrame();
    }
}

// "f<frame> who.hook" for every hook line of the trace.
std::vector<std::string> FramedHooks(const EngineHarness& h) {
    std::vector<std::string> out;
    // Reads the trace without emptying it, and relies on Mark lines being hook events too, so
    // routine marks and probe hooks come out in one sequence.
    for (const auto& j : h.TraceEvents("hook")) {
        out.push_back('f' + std::to_string(j["frame"].get<int>()) + " " + j["who"].get<std::string>() + "." +
                      j["hook"].get<std::string>());
    }
    return out;
}

class Routines : public testing_support::WorldFixture {
protected:
    // A started probe "A"; its Update in frame `frame` runs `fn`.
    Probe* MakeStarter(std::function<void(Probe&)> fn, int frame = 1) {
        Object* a = Make("A");
        // Update runs in every frame, so the frame number is compared to call fn once. Starting
        // from inside Update fixes the point of the frame from which a wait is measured.
        return a->AddComponent<Probe>("A", Probe::Hooks{.update = [this, fn, frame](Probe& p) {
                                          if (static_cast<int>(h.engine().time().frameCount) == frame) fn(p);
                                      }});
    }
    int Count(const std::string& entry) {
        // h.Hooks leaves the log in place, so the count covers everything since the trace was last
        // taken or cleared; tests compare two counts or clear first.
        Log hooks = h.Hooks();
        return static_cast<int>(std::count(hooks.begin(), hooks.end(), entry));
    }
};

struct WaitCase {
    const char* name;
    // Receives the probe because the handle case has to start a second routine on it.
    std::function<Routine(Probe&)> make;
    int frame;          // frame in which the routine resumes
    const char* after;  // the hook right before it resumes
};

void PrintTo(const WaitCase& c, std::ostream* os) {
    *os << c.name;
}

class RoutineWaits : public Routines, public ::testing::WithParamInterface<WaitCase> {};

// Started in frame 1's Update (game time 0.02 s); 50 frames a second, one fixed step each.
TEST_P(RoutineWaits, ResumeAtTheirPointOfTheFrame) {
    const WaitCase& c = GetParam();
    MakeStarter([&c](Probe& p) { p.StartCoroutine(c.make(p)); });
    // One frame more than needed, so a routine that resumes a frame late is reported with its
    // wrong frame instead of as never resumed.
    h.Step(c.frame + 1);
    std::vector<std::string> log = FramedHooks(h);
    auto begin = std::find(log.begin(), log.end(), "f1 R.begin");
    ASSERT_NE(begin, log.end());
    // Update being the entry just before the mark shows that the body ran inside the
    // StartCoroutine call.
    EXPECT_EQ(*(begin - 1), "f1 A.Update") << "a routine runs at once up to its first wait";
    auto resumed =
        std::find_if(log.begin(), log.end(), [](const std::string& s) { return s.ends_with("R.resumed"); });
    ASSERT_NE(resumed, log.end()) << "never resumed";
    EXPECT_EQ(*resumed, 'f' + std::to_string(c.frame) + " R.resumed");
    EXPECT_EQ(*(resumed - 1), 'f' + std::to_string(c.frame) + " " + c.after);
}

// Waits start at 0.02 s of game time. A wait of 0.06 s ends at 0.08, which is frame 4, and one of
// 0.1 s at 0.12, which is frame 6. The fixed step of frame 1 is already over when Update runs, so
// that wait resumes in frame 2, while the end of frame 1 is still ahead. Zero seconds and
// conditions that already hold still cost one frame.
INSTANTIATE_TEST_SUITE_P(
    Waits, RoutineWaits,
    ::testing::Values(
        WaitCase{"NextFrame", [](Probe&) { return MarkAround(engine::NextFrame()); }, 2, "A.Update"},
        WaitCase{"EndOfFrame", [](Probe&) { return MarkAround(engine::WaitForEndOfFrame()); }, 1,
                 "A.LateUpdate"},
        WaitCase{"FixedUpdate", [](Probe&) { return MarkAround(engine::WaitForFixedUpdate()); }, 2,
                 "A.FixedUpdate"},
        WaitCase{"Seconds", [](Probe&) { return MarkAround(engine::WaitForSeconds(0.06f)); }, 4, "A.Update"},
        WaitCase{"SecondsNotExactInFloat", [](Probe&) { return MarkAround(engine::WaitForSeconds(0.1f)); }, 6,
                 "A.Update"},
        WaitCase{"Realtime", [](Probe&) { return MarkAround(engine::WaitForSecondsRealtime(0.1f)); }, 6,
                 "A.Update"},
        WaitCase{"ZeroSeconds", [](Probe&) { return MarkAround(engine::WaitForSeconds(0.0f)); }, 2,
                 "A.Update"},
        WaitCase{"UntilAlreadyTrue", [](Probe&) { return MarkAroundUntil([] { return true; }); }, 2,
                 "A.Update"},
        WaitCase{"WhileAlreadyFalse", [](Probe&) { return MarkAroundWhile([] { return false; }); }, 2,
                 "A.Update"},
        WaitCase{"NestedRoutine", [](Probe&) { return Nested(); }, 3, "R.child done"},
        WaitCase{"OtherRoutineHandle",
                 [](Probe& p) { return AwaitHandle(p.StartCoroutine(Frames(2, "other"))); }, 3,
                 "R.other done"}),
    [](const auto& c) { return std::string(c.param.name); });

// The condition is tested after the frame's Update hooks: the third Update raises the counter to
// 3, and the routine resumes right behind it, not one frame later.
TEST_F(Routines, WaitUntilResumesInTheFrameWhoseUpdateMakesItTrue) {
    int updates = 0;
    Probe* a = Make("A")->AddComponent<Probe>("A", Probe::Hooks{.update = [&updates](Probe&) { ++updates; }});
    a->StartCoroutine(MarkAroundUntil([&updates] { return updates >= 3; }));
    h.Step(4);
    std::vector<std::string> log = FramedHooks(h);
    auto resumed = std::find(log.begin(), log.end(), "f3 R.resumed");
    ASSERT_NE(resumed, log.end());
    EXPECT_EQ(*(resumed - 1), "f3 A.Update");
}

TEST_F(Routines, FrozenTimeHoldsGameTimeWaitsButNotRealTimeWaits) {
    Probe* a = Make("A")->AddComponent<Probe>("A");
    // Frozen before either routine starts, so neither wait gains game time from the first frames.
    engine::Time::SetTimeScale(0.0f);
    RoutineHandle game = a->StartCoroutine(MarkAround(engine::WaitForSeconds(0.1f)));
    RoutineHandle real = a->StartCoroutine(MarkAround(engine::WaitForSecondsRealtime(0.1f)));
    // Real time moves 0.02 s a step whatever the scale, so 0.1 s is still open after four steps
    // and over after the fifth. The game-time wait needs the same five steps, counted from when
    // the scale is back at 1.
    h.Step(4);
    EXPECT_TRUE(real.IsRunning());
    h.Step();
    EXPECT_FALSE(real.IsRunning());
    h.Step(50);
    EXPECT_TRUE(game.IsRunning());
    engine::Time::SetTimeScale(1.0f);
    h.Step(4);
    EXPECT_TRUE(game.IsRunning());
    h.Step();
    EXPECT_FALSE(game.IsRunning());
}

TEST_F(Routines, HandleReportsRunningUntilTheEndAndStopEndsIt) {
    Probe* a = Make("A")->AddComponent<Probe>("A");
    RoutineHandle one = a->StartCoroutine(Frames(2, "one"));
    RoutineHandle forever = a->StartCoroutine(Ticker());
    // Ends before StartCoroutine returns. The handle still converts to true, as it names a routine
    // that was accepted, while IsRunning is already false.
    RoutineHandle done = a->StartCoroutine(Frames(0, "instant"));
    EXPECT_TRUE(one);
    EXPECT_TRUE(one.IsRunning());
    EXPECT_TRUE(done);
    EXPECT_FALSE(done.IsRunning());
    h.Step(2);
    EXPECT_FALSE(one.IsRunning());
    EXPECT_TRUE(forever.IsRunning());
    a->StopCoroutine(forever);
    EXPECT_FALSE(forever.IsRunning());
    const int ticks = Count("R.tick");
    h.Step(3);
    EXPECT_EQ(Count("R.tick"), ticks);
    // One routine ended, one was stopped and one finished at once; none of them stays behind in
    // the scheduler.
    EXPECT_EQ(h.engine().routines().liveCount(), 0u);
}

// Both probes sit on the same object, so this separates stopping by component from stopping by
// object. No frame is stepped: the handles change within the call.
TEST_F(Routines, StopAllCoroutinesStopsOnlyThatComponentsRoutines) {
    Object* o = Make("A");
    Probe* a = o->AddComponent<Probe>("A");
    Probe* b = o->AddComponent<Probe>("B");
    RoutineHandle ra1 = a->StartCoroutine(Ticker());
    RoutineHandle ra2 = a->StartCoroutine(Ticker());
    RoutineHandle rb = b->StartCoroutine(Ticker());
    a->StopAllCoroutines();
    EXPECT_FALSE(ra1.IsRunning());
    EXPECT_FALSE(ra2.IsRunning());
    EXPECT_TRUE(rb.IsRunning());
}

struct StopCase {
    const char* name;
    // Acts on the probe that owns the routine; the world is passed for the cases that create or
    // destroy objects.
    std::function<void(engine::World&, Probe&)> act;
    bool keepsRunning;
};

void PrintTo(const StopCase& c, std::ostream* os) {
    *os << c.name;
}

class RoutineStops : public Routines, public ::testing::WithParamInterface<StopCase> {};

TEST_P(RoutineStops, FollowTheStopRules) {
    const StopCase& c = GetParam();
    Object* parent = Make("Parent");
    Object* a = Make("A", parent);
    Probe* p = a->AddComponent<Probe>("A");
    // Tell after the act which of the three still exist, since the raw pointers do not show it.
    engine::Ref<Object> parentRef(parent), aRef(a);
    engine::Ref<Probe> pRef(p);
    RoutineHandle r = p->StartCoroutine(Ticker());
    h.Step(2);
    c.act(world, *p);
    h.Step();  // deferred destroys happen at the end of this frame
    // Counted after the settling frame, so a tick from the frame of a deferred destroy is not held
    // against the routine. A running routine then adds exactly 3.
    const int ticks = Count("R.tick");
    h.Step(3);
    EXPECT_EQ(Count("R.tick") - ticks, c.keepsRunning ? 3 : 0);
    EXPECT_EQ(r.IsRunning(), c.keepsRunning);
    // In the destroy cases at least one of the pointers used below no longer refers to a living
    // object.
    if (!parentRef || !aRef || !pRef) return;
    // Switching things back on does not revive a stopped routine.
    p->SetEnabled(true);
    a->SetActive(true);
    parent->SetActive(true);
    h.Step(2);
    EXPECT_EQ(r.IsRunning(), c.keepsRunning);
}

// Disabling the component is the one case that leaves the routine running. Deactivating the object
// or a parent, moving it under an inactive object, and destroying the component, the object or its
// parent end it.
INSTANTIATE_TEST_SUITE_P(
    Stops, RoutineStops,
    ::testing::Values(
        StopCase{"DisableComponent", [](engine::World&, Probe& p) { p.SetEnabled(false); }, true},
        StopCase{"DeactivateObject", [](engine::World&, Probe& p) { p.gameObject().SetActive(false); },
                 false},
        StopCase{"DeactivateParent",
                 [](engine::World&, Probe& p) { p.transform().parent()->gameObject().SetActive(false); },
                 false},
        StopCase{"MoveUnderInactiveObject",
                 [](engine::World& w, Probe& p) {
                     // Made and switched off before the move, so A becomes inactive through its
                     // new parent while its own active flag is not touched.
                     Object* hidden = w.CreateObject("Hidden");
                     hidden->SetActive(false);
                     p.transform().SetParent(&hidden->transform());
                 },
                 false},
        StopCase{"DestroyObject", [](engine::World& w, Probe& p) { w.Destroy(&p.gameObject()); }, false},
        StopCase{"DestroyParent",
                 [](engine::World& w, Probe& p) { w.Destroy(&p.transform().parent()->gameObject()); }, false},
        StopCase{"DestroyComponent", [](engine::World& w, Probe& p) { w.Destroy(&p); }, false}),
    [](const auto& c) { return std::string(c.param.name); });

// A routine that stops itself (or its object) mid-run: the rest of that run goes on, nothing after
// its next wait (or, nested, after its end) does, and nothing touches freed memory (run under the
// address sanitizer too).
Routine StopsItself(std::function<void()> stop, bool waitAfterStop) {
    // The wait puts the stop into a resumed run, after StartCoroutine has returned; the test's
    // handle is filled by then.
    co_await engine::NextFrame();
    Mark("stopping");
    stop();
    Mark("after stop");
    // Chooses between the two ways control leaves a stopped routine: by ending here, or by
    // suspending once more and not being resumed.
    if (!waitAfterStop) co_return;
    co_await engine::NextFrame();
    Mark("never");
}

Routine StopsInChild(std::function<void()> stop, bool waitAfterStop) {
    // When the child ends normally after the stop, its end would usually resume this parent; the
    // marks below show if that happens.
    co_await StopsItself(std::move(stop), waitAfterStop);
    Mark("parent never");
    co_await engine::NextFrame();
    Mark("parent never");
}

using StopFn = std::function<void(engine::World&, Probe&, const RoutineHandle&)>;

struct SelfStopCase {
    const char* name;
    StopFn stop;
    // Decides which frame calls stop: the started routine itself, or a child it awaits.
    bool nested;
    bool waitAfterStop;
};

void PrintTo(const SelfStopCase& c, std::ostream* os) {
    *os << c.name;
}

class RoutineSelfStops : public Routines, public ::testing::WithParamInterface<SelfStopCase> {};

TEST_P(RoutineSelfStops, AreSafeAndFinal) {
    const SelfStopCase& c = GetParam();
    Probe* p = Make("A")->AddComponent<Probe>("A");
    // The stop function needs the handle before the routine exists, so it shares a slot that is
    // filled when StartCoroutine returns.
    auto self = std::make_shared<RoutineHandle>();
    engine::World& w = world;
    std::function<void()> stop = [&w, p, self, &c] { c.stop(w, *p, *self); };
    *self = p->StartCoroutine(c.nested ? StopsInChild(stop, c.waitAfterStop)
                                       : StopsItself(stop, c.waitAfterStop));
    // The stop happens in the first frame; the other three give a wrongly surviving routine or
    // parent time to leave its mark.
    h.Step(4);
    EXPECT_EQ(Count("R.stopping"), 1);
    EXPECT_EQ(Count("R.after stop"), 1);
    EXPECT_EQ(Count("R.never"), 0);
    EXPECT_EQ(Count("R.parent never"), 0);
    EXPECT_FALSE(self->IsRunning());
    EXPECT_EQ(h.engine().routines().liveCount(), 0u);
}

// Of the five ways to stop, this is the one that needs the routine's own handle; the others reach
// the routine through its owner.
const StopFn kStopCoroutine = [](engine::World&, Probe& p, const RoutineHandle& self) {
    p.StopCoroutine(self);
};
const StopFn kStopAll = [](engine::World&, Probe& p, const RoutineHandle&) { p.StopAllCoroutines(); };
const StopFn kDeactivate = [](engine::World&, Probe& p, const RoutineHandle&) {
    p.gameObject().SetActive(false);
};
const StopFn kDestroy = [](engine::World& w, Probe& p, const RoutineHandle&) { w.Destroy(&p.gameObject()); };
// Harsher than the deferred destroy: the owner goes while its routine is still executing, so that
// routine's frame must last until the current run suspends or ends.
const StopFn kDestroyNow = [](engine::World& w, Probe& p, const RoutineHandle&) {
    w.DestroyImmediate(&p.gameObject());
};

INSTANTIATE_TEST_SUITE_P(
    SelfStops, RoutineSelfStops,
    ::testing::Values(SelfStopCase{"StopCoroutine", kStopCoroutine, false, true},
                      SelfStopCase{"StopAllCoroutines", kStopAll, false, true},
                      SelfStopCase{"DeactivateObject", kDeactivate, false, true},
                      SelfStopCase{"DestroyObject", kDestroy, false, true},
                      SelfStopCase{"DestroyObjectImmediately", kDestroyNow, false, true},
                      SelfStopCase{"StopCoroutineInChild", kStopCoroutine, true, true},
                      SelfStopCase{"DeactivateObjectInChild", kDeactivate, true, true},
                      SelfStopCase{"DestroyObjectImmediatelyInChild", kDestroyNow, true, true},
                      SelfStopCase{"StopCoroutineInChildThatThenEnds", kStopCoroutine, true, false},
                      SelfStopCase{"StopAllInChildThatThenEnds", kStopAll, true, false},
                      SelfStopCase{"DeactivateInChildThatThenEnds", kDeactivate, true, false}),
    [](const auto& c) { return std::string(c.param.name); });

// Waits whose condition holds a share of `state`; none of them ever resumes.
Routine UntilNever(std::shared_ptr<int> state) {
    // The named lambda lives in the coroutine frame and holds a share of state, which the wait
    // merely refers to. The value stays 0, so the condition never holds.
    auto ready = [state] { return *state < 0; };
    co_await engine::WaitUntil(ready);
    Mark("never");
}

Routine WhileAlways(std::shared_ptr<int> state) {
    auto busy = [state] { return *state >= 0; };
    co_await engine::WaitWhile(busy);
    Mark("never");
}

Routine UntilNeverByReference(std::shared_ptr<int> state) {
    // Captures a reference, so the lambda has nothing to destroy and may be made inside the
    // expression. The parameter it refers to lives in this frame.
    co_await engine::WaitUntil([&state] { return *state < 0; });
    Mark("never");
}

Routine UntilNeverAsFunction(std::shared_ptr<int> state) {
    // Same condition behind std::function, whose destructor must release the share when the frame
    // goes.
    std::function<bool()> ready = [state] { return *state < 0; };
    co_await engine::WaitUntil(ready);
    Mark("never");
}

Routine ChildWaitsUntilNever(std::shared_ptr<int> state) {
    // Moves the share into the child's frame, so it is released only if destroying the parent
    // destroys the child too.
    co_await UntilNever(std::move(state));
    Mark("parent never");
}

// A callable with captures to destroy is refused when made inside the co_await expression (GCC 12
// destroys such captures twice); named, it is taken. The waits own nothing.
using OwningCondition = decltype([state = std::shared_ptr<int>()] { return state != nullptr; });
// A temporary is refused and a named callable, const or not, is accepted, so a condition with
// captures has to be a local or a parameter of the routine.
static_assert(!std::is_constructible_v<engine::WaitUntil, OwningCondition>);
static_assert(!std::is_constructible_v<engine::WaitWhile, OwningCondition>);
static_assert(std::is_constructible_v<engine::WaitUntil, OwningCondition&>);
static_assert(std::is_constructible_v<engine::WaitWhile, const OwningCondition&>);
static_assert(!std::is_copy_constructible_v<engine::WaitUntil>, "a wait is awaited where it is made");
// A fold over the whole list: a single type with a destructor that does work makes it false and
// stops the build.
template <class... T>
constexpr bool kTriviallyDestructible = (std::is_trivially_destructible_v<T> && ...);
static_assert(kTriviallyDestructible<engine::WaitUntil, engine::WaitWhile, engine::ConditionWait::Awaiter,
                                     engine::NextFrame, engine::WaitForSeconds, engine::WaitForSecondsRealtime,
                                     engine::WaitForEndOfFrame, engine::WaitForFixedUpdate, RoutineHandle,
                                     RoutineHandle::Awaiter, Routine::NestedAwaiter, Routine::FinalAwaiter>);
static_assert(std::is_trivially_copyable_v<engine::RoutineWait>);

struct SuspendedCase {
    const char* name;
    // A plain function pointer suffices, as the routines listed take their state as a parameter
    // and capture nothing.
    Routine (*make)(std::shared_ptr<int>);
};

void PrintTo(const SuspendedCase& c, std::ostream* os) {
    *os << c.name;
}

class SuspendedRoutines : public Routines, public ::testing::WithParamInterface<SuspendedCase> {};

// The frame of a routine suspended on a wait is destroyed with its owner: what the wait holds is freed
// exactly once (the shared state is back to one owner) and nothing touches freed memory (run under the
// address sanitizer too).
TEST_P(SuspendedRoutines, AreDestroyedCleanlyWithTheirOwner) {
    // Both rounds share one world and one trace, so the zero counts below cover the first round
    // again during the second.
    for (const bool immediately : {false, true}) {
        SCOPED_TRACE(immediately ? "destroyed immediately" : "destroyed at the end of the frame");
        // Starts with one owner, the test itself. Whatever the suspended frames hold comes on top,
        // so a count back at 1 means they released it.
        auto state = std::make_shared<int>(0);
        Object* o = Make("A");
        Probe* p = o->AddComponent<Probe>("A");
        RoutineHandle r = p->StartCoroutine(GetParam().make(state));
        h.Step(2);
        EXPECT_TRUE(r.IsRunning());
        EXPECT_GT(state.use_count(), 1) << "the waiting routine shares the state";
        if (immediately) {
            world.DestroyImmediate(o);
        } else {
            world.Destroy(o);
        }
        // Carries out the deferred destroy; after the immediate one it gives a routine wrongly
        // left in the scheduler a chance to resume.
        h.Step();
        EXPECT_FALSE(r.IsRunning());
        EXPECT_EQ(state.use_count(), 1);
        EXPECT_EQ(Count("R.never"), 0);
        EXPECT_EQ(Count("R.parent never"), 0);
    }
}

// The cases differ in what holds the share: a lambda, the parameter itself, a std::function or a
// child's frame.
INSTANTIATE_TEST_SUITE_P(Waits, SuspendedRoutines,
                         ::testing::Values(SuspendedCase{"WaitUntil", UntilNever},
                                           SuspendedCase{"WaitWhile", WhileAlways},
                                           SuspendedCase{"WaitUntilByReference", UntilNeverByReference},
                                           SuspendedCase{"WaitUntilFunction", UntilNeverAsFunction},
                                           SuspendedCase{"NestedWaitUntil", ChildWaitsUntilNever}),
                         [](const auto& c) { return std::string(c.param.name); });

// Throws after a suspension, so the exception surfaces while the scheduler resumes the routine and
// not inside StartCoroutine.
Routine ThrowAfterAFrame() {
    co_await engine::NextFrame();
    Mark("throwing");
    throw std::runtime_error("the crate is empty");
}

// The exception leaves the child through the co_await, so the mark after it is not reached.
Routine ThrowsInChild() {
    co_await ThrowAfterAFrame();
    Mark("parent never");
}

TEST_F(Routines, ExceptionIsLoggedAndEndsOnlyThatRoutine) {
    for (bool nested : {false, true}) {
        SCOPED_TRACE(nested ? "thrown in a nested routine" : "thrown in the routine");
        // Made anew in each round, so the expected count of one message applies to that round
        // alone.
        testing_support::LogCapture log;
        Probe* p = Make("A")->AddComponent<Probe>("A");
        RoutineHandle bad = p->StartCoroutine(nested ? ThrowsInChild() : ThrowAfterAFrame());
        RoutineHandle good = p->StartCoroutine(Ticker());
        h.Step(3);
        EXPECT_FALSE(bad.IsRunning());
        EXPECT_TRUE(good.IsRunning());
        // Exactly one entry, in the nested case as well: passing from child to parent does not log
        // the exception twice.
        EXPECT_EQ(log.Count(engine::LogType::Exception, "the crate is empty"), 1);
        EXPECT_EQ(Count("R.parent never"), 0);
        // With the trace cleared and one frame run, the counts of 1 show that the probe's Update
        // and the other routine go on as before.
        h.ClearTrace();
        h.Step();
        EXPECT_EQ(Count("A.Update"), 1);
        EXPECT_EQ(Count("R.tick"), 1);
        // Removes this round's probe and its ticker; otherwise the next round would count two
        // updates and two ticks in a frame.
        world.DestroyImmediate(&p->gameObject());
    }
}

TEST_F(Routines, StartingOnAnInactiveObjectIsRefusedWithAnError) {
    testing_support::LogCapture log;
    // The last argument makes the object inactive from the start.
    Probe* p = Make("Sleepy", nullptr, false)->AddComponent<Probe>("A");
    RoutineHandle r = p->StartCoroutine(Ticker());
    EXPECT_FALSE(r);
    EXPECT_FALSE(r.IsRunning());
    // A routine that was accepted would have ticked at once, so zero shows that its body never
    // began.
    EXPECT_EQ(Count("R.tick"), 0);
    EXPECT_EQ(log.Count(engine::LogType::Error, "'Sleepy' is inactive"), 1);
}

TEST_F(Routines, RoutineOfADisabledComponentKeepsItsWaitsAndTheirTiming) {
    Probe* p = Make("A")->AddComponent<Probe>("A");
    p->StartCoroutine(MarkAround(engine::WaitForSeconds(0.1f)));
    // The routine starts at time 0 and is disabled before the first frame. The 0.1 s still pass in
    // five frames, so it resumes in frame 5, as it would on an enabled component.
    p->SetEnabled(false);
    h.Step(5);
    std::vector<std::string> log = FramedHooks(h);
    EXPECT_NE(std::find(log.begin(), log.end(), "f5 R.resumed"), log.end());
}


// The body does not use held; as a parameter it lives in the coroutine frame, so the use count
// tells how many such frames exist.
Routine Named(std::string name, [[maybe_unused]] std::shared_ptr<int> held) {
    for (;;) {
        Mark(name);
        co_await engine::NextFrame();
    }
}

// Routines of many owners stopped together: each frame's locals are freed when its owner goes, and the
// routines that stay, and those started after, resume in the order they were started.
TEST_F(Routines, StoppingManyOwnersFreesTheirFramesAndKeepsTheOthersInStartOrder) {
    auto held = std::make_shared<int>(0);
    std::vector<Object*> owners;
    for (int i = 0; i < 6; ++i) {
        Object* o = Make('O' + std::to_string(i));
        owners.push_back(o);
        o->AddComponent<Probe>(o->name())->StartCoroutine(Named(o->name(), held));
    }
    // One share for the test and one for each of the six suspended routines.
    EXPECT_EQ(held.use_count(), 7);
    for (int i : {0, 2, 3}) world.Destroy(owners[static_cast<std::size_t>(i)]);
    h.Step();
    // Seven less the three routines whose owners went at the end of that frame.
    EXPECT_EQ(held.use_count(), 4) << "the destroyed owners' routines are freed with them";
    // Belongs to O1 but is started after O5's routine, which lets the check below tell start order
    // from grouping by owner.
    owners[1]->GetComponent<Probe>()->StartCoroutine(Named("late", held));
    owners[4]->GetComponent<Probe>()->StopAllCoroutines();
    EXPECT_EQ(held.use_count(), 4) << "started one, stopped one";
    // Drops the marks so far, including the one "late" made when it started, so that what follows
    // is a single frame.
    h.TakeHooks();
    h.Step();
    Log marks;
    for (const std::string& hook : h.TakeHooks()) {
        if (hook.starts_with("R.")) marks.push_back(hook);
    }
    // O0, O2 and O3 were destroyed and O4 was stopped. The others keep their order across the
    // gaps, and "late" comes last although its owner is O1.
    EXPECT_EQ(marks, (Log{"R.O1", "R.O5", "R.late"}));
    EXPECT_EQ(h.engine().routines().liveCount(), 3u);
}

}  // namespace
