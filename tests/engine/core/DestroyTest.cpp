// Deferred and delayed destruction, subtrees, references that go null, destruction inside hooks.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "support/WorldFixture.h"

namespace {

using engine::Object;
using engine::Ref;
using testing_support::Probe;

// Checks when a destroy request takes effect within a frame and which hooks the dying objects
// still receive. The tests build small worlds of probes, ask for destruction from outside or from
// within a hook, advance frames with h.Step, and compare the hook log with an exact order.
// h.TakeHooks returns the log and empties it, so start-up noise has to be taken before the part
// under test. Destroy waits for the end of a frame, or for a delay in game time, while
// DestroyImmediate acts inside the call. Ref values show whether an object still exists, and the
// last test follows the order of the scene's roots.
class Destroy : public testing_support::WorldFixture {
protected:
    // Three started objects A, B, C with a probe each, in that update order.
    void MakeThree() {
        // Creation order is the update order, so probes[0], probes[1] and probes[2] are A, B and C
        // in the order their hooks run.
        for (const char* name : {"A", "B", "C"}) {
            Object* o = Make(name);
            probes.push_back(o->AddComponent<Probe>());
        }
        // One frame gets the start-up hooks out of the way and TakeHooks discards them; without
        // this pair the exact logs in the tests would begin with them.
        h.Step();
        h.TakeHooks();
    }
    // Raw pointers in creation order. They do not turn null when an object goes, so the tests take
    // a Ref before destroying and ask that instead.
    std::vector<Probe*> probes;
};

// A runs before B and asks for B's destruction, yet B still gets its own Update and LateUpdate.
// OnDisable and OnDestroy follow after the last LateUpdate, and the refs to the object, its probe
// and its transform are null from then on.
TEST_F(Destroy, ObjectDestroyedDuringUpdateFinishesTheFrameAndIsGoneAfterIt) {
    MakeThree();
    Ref<Object> b(&probes[1]->gameObject());
    Ref<Probe> bProbe(probes[1]);
    Ref<engine::Transform> bTransform(&b->transform());
    bool aliveInLateUpdate = false;
    // The hook runs again in the second Step, when B no longer exists. Holding a Ref by value and
    // testing it makes that second call do nothing.
    probes[0]->hooks.update = [this, b](Probe&) {
        if (Object* o = b.get()) world.Destroy(o);
    };
    // C's LateUpdate is the last ordinary hook of the frame, so this looks as late as possible
    // before the destruction. The second Step would overwrite the flag with false, which is why it
    // is checked before that.
    probes[2]->hooks.lateUpdate = [&](Probe&) { aliveInLateUpdate = b.get() != nullptr; };
    h.Step();
    EXPECT_EQ(h.TakeHooks(),
              Log({"A.FixedUpdate", "B.FixedUpdate", "C.FixedUpdate", "A.Update", "B.Update", "C.Update",
                   "A.LateUpdate", "B.LateUpdate", "C.LateUpdate", "B.OnDisable", "B.OnDestroy"}));
    EXPECT_TRUE(aliveInLateUpdate);
    EXPECT_FALSE(b);
    EXPECT_FALSE(bProbe);
    EXPECT_FALSE(bTransform);
    EXPECT_EQ(world.Find("B"), nullptr);
    EXPECT_EQ(world.objectCount(), 2u);
    h.Step();
    EXPECT_EQ(h.TakeHooks(), Log({"A.FixedUpdate", "C.FixedUpdate", "A.Update", "C.Update", "A.LateUpdate",
                                  "C.LateUpdate"}));
}

TEST_F(Destroy, ObjectDestroyingItselfInUpdateStillGetsLateUpdate) {
    MakeThree();
    probes[0]->hooks.update = [this](Probe& p) { world.Destroy(&p.gameObject()); };
    h.Step();
    EXPECT_EQ(h.TakeHooks(),
              Log({"A.FixedUpdate", "B.FixedUpdate", "C.FixedUpdate", "A.Update", "B.Update", "C.Update",
                   "A.LateUpdate", "B.LateUpdate", "C.LateUpdate", "A.OnDisable", "A.OnDestroy"}));
    EXPECT_EQ(world.Find("A"), nullptr);
}

// Asleep is created inactive, so its probe never wakes and logs neither OnDisable nor OnDestroy,
// though the object is destroyed with the rest. The awakened probes get OnDisable for the whole
// subtree first, parent before child, and then OnDestroy in the same order.
TEST_F(Destroy, DestroyingAParentDestroysTheSubtreeOnlyAwakenedComponentsHearOnDestroy) {
    Object* p = Make("P");
    p->AddComponent<Probe>();
    Object* c = Make("C", p);
    c->AddComponent<Probe>();
    Object* g = Make("G", c);
    g->AddComponent<Probe>();
    Object* asleep = Make("Asleep", p, false);
    asleep->AddComponent<Probe>();
    h.Step();
    h.TakeHooks();
    std::vector<Ref<Object>> refs{p, c, g, asleep};

    world.Destroy(p);
    EXPECT_EQ(h.TakeHooks(), Log{});  // deferred
    h.Step();
    Log hooks = h.TakeHooks();
    // Three awakened probes with two hooks each make the last six entries; the frame's ordinary
    // hooks come before them and are left out.
    Log tail(hooks.end() - 6, hooks.end());
    EXPECT_EQ(tail, Log({"P.OnDisable", "C.OnDisable", "G.OnDisable", "P.OnDestroy", "C.OnDestroy",
                         "G.OnDestroy"}));
    for (const auto& r : refs) EXPECT_FALSE(r);
    EXPECT_EQ(world.objectCount(), 0u);
}

TEST_F(Destroy, DestroyingOnlyAComponentKeepsTheObjectAndItsOtherComponents) {
    Object* a = Make("A");
    Probe* first = a->AddComponent<Probe>("First");
    Probe* second = a->AddComponent<Probe>("Second");
    h.Step();
    h.TakeHooks();
    Ref<Probe> firstRef(first);
    // Passing a component rather than its object limits the destruction to that component, still
    // deferred to the end of the frame.
    world.Destroy(first);
    h.Step();
    Log hooks = h.TakeHooks();
    EXPECT_EQ(Log(hooks.end() - 2, hooks.end()), Log({"First.OnDisable", "First.OnDestroy"}));
    EXPECT_FALSE(firstRef);
    // The lookup by type would meet First before Second, so getting Second shows that First has
    // left the component list.
    EXPECT_EQ(a->GetComponent<Probe>(), second);
    EXPECT_EQ(a->components().size(), 1u);
    h.Step();
    EXPECT_EQ(h.TakeHooks(), Log({"Second.FixedUpdate", "Second.Update", "Second.LateUpdate"}));
}

// A request made while the end-of-frame pass is already running is handled by that same pass, not
// one frame later. A's two hooks finish first, then C gets both of its own, and B is the one
// object left.
TEST_F(Destroy, DestroyCalledFromOnDestroyHappensInTheSamePass) {
    MakeThree();
    Ref<Object> c(&probes[2]->gameObject());
    probes[0]->hooks.destroy = [this, c](Probe&) {
        if (Object* o = c.get()) world.Destroy(o);
    };
    world.Destroy(&probes[0]->gameObject());
    h.Step();
    Log hooks = h.TakeHooks();
    EXPECT_EQ(Log(hooks.end() - 4, hooks.end()),
              Log({"A.OnDisable", "A.OnDestroy", "C.OnDisable", "C.OnDestroy"}));
    EXPECT_EQ(world.objectCount(), 1u);
}

// B's OnDisable and OnDestroy appear between A.Update and C.Update, because DestroyImmediate runs
// them inside A's hook. B gets no Update in that frame, and C is neither skipped nor called twice
// although an entry before it went away during the walk.
TEST_F(Destroy, DestroyImmediateDuringUpdateNeitherSkipsNorRepeatsOtherUpdates) {
    MakeThree();
    Ref<Object> b(&probes[1]->gameObject());
    probes[0]->hooks.update = [this, b](Probe&) {
        if (Object* o = b.get()) world.DestroyImmediate(o);
    };
    h.Step();
    EXPECT_EQ(h.TakeHooks(), Log({"A.FixedUpdate", "B.FixedUpdate", "C.FixedUpdate", "A.Update",
                                  "B.OnDisable", "B.OnDestroy", "C.Update", "A.LateUpdate", "C.LateUpdate"}));
    h.Step();
    EXPECT_EQ(h.TakeHooks(), Log({"A.FixedUpdate", "C.FixedUpdate", "A.Update", "C.Update", "A.LateUpdate",
                                  "C.LateUpdate"}));
}

TEST_F(Destroy, DestroyImmediateOfAnEarlierComponentInAwakeDoesNotSkipTheNextOne) {
    // Created inactive so that adding components wakes nothing; SetActive(true) then wakes the
    // three in one walk, which is where the removal has to happen.
    Object* a = Make("A", nullptr, false);
    Probe* first = a->AddComponent<Probe>("First");
    // When Second wakes, First is already awake and enabled, so it gets OnDisable and OnDestroy at
    // once. Taking it out moves the later components one place forward, and Third must still be
    // reached.
    a->AddComponent<Probe>("Second",
                           Probe::Hooks{.awake = [this, first](Probe&) { world.DestroyImmediate(first); }});
    a->AddComponent<Probe>("Third");
    a->SetActive(true);
    EXPECT_EQ(h.TakeHooks(), Log({"First.Awake", "First.OnEnable", "Second.Awake", "First.OnDisable",
                                  "First.OnDestroy", "Second.OnEnable", "Third.Awake", "Third.OnEnable"}));
}

struct DelayCase {
    float delay;
    float timeScale;
    int framesAlive;  // frames after which the object still exists; gone one frame later
};

// GoogleTest finds this overload by argument lookup and uses it to describe the parameter in its
// output.
void PrintTo(const DelayCase& c, std::ostream* os) {
    *os << "Destroy(obj, " << c.delay << ") at time scale " << c.timeScale;
}

class DelayedDestroy : public testing_support::WorldFixture,
                       public ::testing::WithParamInterface<DelayCase> {};

// A frame adds 0.02 s times the time scale. With a delay of 0.1 at scale 0.5 that is 0.01 s a
// frame, so frame 10 reaches the delay and the object lives through 9. With 0.06 at scale 2, frame
// 1 ends at 0.04 and frame 2 at 0.08, so it lives through 1.
TEST_P(DelayedDestroy, HappensAtTheEndOfTheFrameWhoseGameTimeReachesTheDelay) {
    const DelayCase& c = GetParam();
    engine::Time::SetTimeScale(c.timeScale);
    Object* a = Make("A");
    a->AddComponent<Probe>();
    Ref<Object> ref(a);
    world.Destroy(a, c.delay);
    // A zero delay gives zero frames here, so the first check then shows that Destroy without a
    // delay still leaves the object in place until a frame runs.
    h.Step(c.framesAlive);
    EXPECT_TRUE(ref) << "destroyed early, at game time " << h.engine().time().frameTime;
    h.Step();
    EXPECT_FALSE(ref) << "still alive at game time " << h.engine().time().frameTime;
}

// 50 frames a second: frame n ends at 0.02 n seconds of unscaled time.
INSTANTIATE_TEST_SUITE_P(Delays, DelayedDestroy,
                         ::testing::Values(DelayCase{0.0f, 1.0f, 0}, DelayCase{0.5f, 1.0f, 24},
                                           DelayCase{0.1f, 1.0f, 4}, DelayCase{0.3f, 1.0f, 14},
                                           DelayCase{0.1f, 0.5f, 9}, DelayCase{0.06f, 2.0f, 1}));

// Fifty frames at scale 0 add no game time, so the delay does not advance. Back at scale 1, five
// frames of 0.02 s make up the 0.1 s.
TEST_F(Destroy, DelayedDestroyWaitsForeverWhileTimeIsFrozen) {
    engine::Time::SetTimeScale(0.0f);
    Object* a = Make("A");
    Ref<Object> ref(a);
    world.Destroy(a, 0.1f);
    h.Step(50);
    EXPECT_TRUE(ref);
    engine::Time::SetTimeScale(1.0f);
    h.Step(5);
    EXPECT_FALSE(ref);
}

}  // namespace

namespace {

// Lists root objects of the active scene in sibling order; children are not included.
std::vector<std::string> RootNames(const engine::World& world) {
    std::vector<std::string> out;
    for (const engine::Transform* t : world.Roots(world.activeScene())) out.push_back(t->gameObject().name());
    return out;
}

// Many roots destroyed in one frame: the roots that stay keep their order, a hook of a root being
// destroyed sees the roots destroyed before it gone and itself still there, and roots made by a hook
// come last.
TEST_F(Destroy, RootsDestroyedInOneFrameLeaveTheOthersInOrder) {
    std::vector<Object*> roots;
    for (int i = 0; i < 10; ++i) roots.push_back(Make('R' + std::to_string(i)));
    // Both start at -1, so the checks fail if the hook never runs.
    int siblingSeen = -1;
    int ownIndexSeen = -1;
    Probe* hooked = roots[3]->AddComponent<Probe>("R3");
    hooked->hooks.destroy = [&](Probe& p) {
        // R8 is not among the destroyed roots, so the raw pointer stays usable inside the hook.
        siblingSeen = roots[8]->transform().GetSiblingIndex();
        ownIndexSeen = p.transform().GetSiblingIndex();
        Make("Late");
    };
    h.Step();
    for (int i : {1, 3, 5, 7}) world.Destroy(roots[static_cast<std::size_t>(i)]);
    h.Step();
    // With R1 gone the roots are R0, R2, R3, R4, R5, R6, R7, R8, R9, which puts R8 at index 7 and
    // R3 itself at index 2.
    EXPECT_EQ(siblingSeen, 7) << "R1 is gone when R3 hears OnDestroy; R5 and R7 are not yet";
    EXPECT_EQ(ownIndexSeen, 2);
    EXPECT_EQ(RootNames(world), (std::vector<std::string>{"R0", "R2", "R4", "R6", "R8", "R9", "Late"}));
    // R0, R2, R4, R6 and R8 stand before R9, hence 5; the stored index has to follow the removals.
    EXPECT_EQ(roots[9]->transform().GetSiblingIndex(), 5);
    Make("After");
    EXPECT_EQ(RootNames(world).back(), "After");
    // Ten roots less four destroyed, plus Late and After.
    EXPECT_EQ(world.objectCount(), 8u);
}

}  // namespace
