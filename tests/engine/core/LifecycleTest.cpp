// Awake, OnEnable/OnDisable and Start as objects and components are made, switched and moved.
#include <gtest/gtest.h>

#include "support/WorldFixture.h"

namespace {

using engine::Object;
using testing_support::Probe;

class Lifecycle : public testing_support::WorldFixture {};

TEST_F(Lifecycle, ComponentOnActiveObjectAwakesAtOnceAndStartsBeforeItsFirstUpdate) {
    Object* a = Make("A");
    a->AddComponent<Probe>();
    // Both hooks run inside AddComponent, before any frame; Start waits for the next step.
    EXPECT_EQ(h.TakeHooks(), Log({"A.Awake", "A.OnEnable"}));
    h.Step();
    EXPECT_EQ(h.TakeHooks(), Log({"A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"}));
    h.Step();
    EXPECT_EQ(h.TakeHooks(), Log({"A.FixedUpdate", "A.Update", "A.LateUpdate"}));
}

TEST_F(Lifecycle, DisabledComponentOnInactiveObjectAwakesWithTheObjectAndStartsOnlyWhenEnabled) {
    Object* a = Make("A", nullptr, false);
    Probe* p = a->AddComponent<Probe>();
    // Switched off while still asleep, so there is no OnDisable to log: OnEnable has not run yet.
    p->SetEnabled(false);
    EXPECT_EQ(h.TakeHooks(), Log{});
    a->SetActive(true);
    // Awake depends on the object being active, not on the component being enabled. OnEnable and
    // Start wait for the switch.
    EXPECT_EQ(h.TakeHooks(), Log({"A.Awake"}));
    h.Step(3);
    EXPECT_EQ(h.TakeHooks(), Log{});
    p->SetEnabled(true);
    EXPECT_EQ(h.TakeHooks(), Log({"A.OnEnable"}));
    h.Step();
    EXPECT_EQ(h.TakeHooks(), Log({"A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"}));
}

TEST_F(Lifecycle, ComponentDisabledBeforeItsFirstFrameGetsStartOnlyOnceLaterEnabled) {
    Object* a = Make("A");
    Probe* p = a->AddComponent<Probe>();
    p->SetEnabled(false);
    EXPECT_EQ(h.TakeHooks(), Log({"A.Awake", "A.OnEnable", "A.OnDisable"}));
    // Two frames pass without Start, which is kept for later and not lost.
    h.Step(2);
    EXPECT_EQ(h.TakeHooks(), Log{});
    p->SetEnabled(true);
    h.Step();
    EXPECT_EQ(h.TakeHooks(), Log({"A.OnEnable", "A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"}));
    // Off and on again between frames runs the two switch hooks, but Start is not repeated.
    p->SetEnabled(false);
    p->SetEnabled(true);
    h.Step();
    EXPECT_EQ(h.TakeHooks(), Log({"A.OnDisable", "A.OnEnable", "A.FixedUpdate", "A.Update", "A.LateUpdate"}));
}

TEST_F(Lifecycle, ComponentDisabledByAnEarlierStartIsNotStartedThatFrame) {
    Object* a = Make("A");
    Probe* pa = a->AddComponent<Probe>();
    Probe* pb = a->AddComponent<Probe>("B");
    // A starts before B, so B is switched off in the same start pass, just before its own turn.
    pa->hooks.start = [pb](Probe&) { pb->SetEnabled(false); };
    h.TakeHooks();
    h.Step();
    // B.OnDisable comes straight after A.Start because SetEnabled runs the hook at once. B gets no
    // Start and no update hooks this frame.
    EXPECT_EQ(h.TakeHooks(), Log({"A.Start", "B.OnDisable", "A.FixedUpdate", "A.Update", "A.LateUpdate"}));
    pb->SetEnabled(true);
    h.Step();
    EXPECT_EQ(h.TakeHooks(), Log({"B.OnEnable", "B.Start", "A.FixedUpdate", "B.FixedUpdate", "A.Update",
                                  "B.Update", "A.LateUpdate", "B.LateUpdate"}));
}

TEST_F(Lifecycle, ActivatingAParentWakesItsActiveSubtreeParentFirst) {
    Object* p = Make("P", nullptr, false);
    p->AddComponent<Probe>();
    Object* c1 = Make("C1", p);
    c1->AddComponent<Probe>();
    Object* g = Make("G", c1);
    g->AddComponent<Probe>();
    // Inactive by its own switch, so activating P does not wake it.
    Object* c2 = Make("C2", p, false);
    c2->AddComponent<Probe>();
    EXPECT_EQ(h.TakeHooks(), Log{});
    EXPECT_FALSE(g->activeInHierarchy());

    p->SetActive(true);
    // Depth first, and each object finishes Awake and OnEnable before the next begins: G, the
    // child of C1, follows C1 directly.
    EXPECT_EQ(h.TakeHooks(),
              Log({"P.Awake", "P.OnEnable", "C1.Awake", "C1.OnEnable", "G.Awake", "G.OnEnable"}));
    EXPECT_TRUE(g->activeInHierarchy());
    EXPECT_FALSE(c2->activeInHierarchy());
    h.Step();
    // In a frame the order turns around: one hook runs for the whole hierarchy before the next
    // hook begins.
    EXPECT_EQ(h.TakeHooks(),
              Log({"P.Start", "C1.Start", "G.Start", "P.FixedUpdate", "C1.FixedUpdate", "G.FixedUpdate",
                   "P.Update", "C1.Update", "G.Update", "P.LateUpdate", "C1.LateUpdate", "G.LateUpdate"}));

    p->SetActive(false);
    EXPECT_EQ(h.TakeHooks(), Log({"P.OnDisable", "C1.OnDisable", "G.OnDisable"}));
    h.Step();
    EXPECT_EQ(h.TakeHooks(), Log{});
    p->SetActive(true);
    h.Step();
    // No second Awake or Start.
    EXPECT_EQ(h.TakeHooks(), Log({"P.OnEnable", "C1.OnEnable", "G.OnEnable", "P.FixedUpdate",
                                  "C1.FixedUpdate", "G.FixedUpdate", "P.Update", "C1.Update", "G.Update",
                                  "P.LateUpdate", "C1.LateUpdate", "G.LateUpdate"}));
}

TEST_F(Lifecycle, ReparentingUnderAnInactiveParentDisablesAndBackEnables) {
    Object* hidden = Make("Hidden", nullptr, false);
    Object* a = Make("A");
    a->AddComponent<Probe>();
    Object* sleeper = Make("Sleeper", hidden);
    sleeper->AddComponent<Probe>();
    h.Step();
    h.TakeHooks();

    // A's own switch stays on; it goes inactive through its new parent, and the hook runs inside
    // SetParent.
    a->transform().SetParent(&hidden->transform());
    EXPECT_EQ(h.TakeHooks(), Log({"A.OnDisable"}));
    EXPECT_FALSE(a->activeInHierarchy());
    a->transform().SetParent(nullptr);
    EXPECT_EQ(h.TakeHooks(), Log({"A.OnEnable"}));

    // Never active so far: moving it out wakes it.
    sleeper->transform().SetParent(nullptr);
    EXPECT_EQ(h.TakeHooks(), Log({"Sleeper.Awake", "Sleeper.OnEnable"}));
    h.Step();
    // Sleeper now follows A among the roots, so A goes first in each update hook. A had its Start
    // before the move and does not get another.
    EXPECT_EQ(h.TakeHooks(), Log({"Sleeper.Start", "A.FixedUpdate", "Sleeper.FixedUpdate", "A.Update",
                                  "Sleeper.Update", "A.LateUpdate", "Sleeper.LateUpdate"}));
}

TEST_F(Lifecycle, ComponentAddedInAwakeIsAwakenedAndEnabledAtOnce) {
    // Adding to an active object and activating it afterwards must give the same order of hooks.
    for (bool activeAtAdd : {true, false}) {
        SCOPED_TRACE(activeAtAdd ? "added to an active object" : "object activated later");
        Object* a = Make("A", nullptr, activeAtAdd);
        a->AddComponent<Probe>(
            "A", Probe::Hooks{.awake = [](Probe& p) { p.gameObject().AddComponent<Probe>("B"); }});
        // Has no effect in the first round, where the object is already active.
        a->SetActive(true);
        // B is added inside A's Awake and completes its own Awake and OnEnable there, before A
        // gets OnEnable.
        EXPECT_EQ(h.TakeHooks(), Log({"A.Awake", "B.Awake", "B.OnEnable", "A.OnEnable"}));
        h.Step();
        // Start follows the order in which the two were enabled, B then A, while the update hooks
        // follow the order of components, A then B.
        EXPECT_EQ(h.TakeHooks(), Log({"B.Start", "A.Start", "A.FixedUpdate", "B.FixedUpdate", "A.Update",
                                      "B.Update", "A.LateUpdate", "B.LateUpdate"}));
        // Removes the object so that the second round's log holds nothing from the first.
        world.DestroyImmediate(a);
        h.TakeHooks();
    }
}

TEST_F(Lifecycle, ComponentMadeInStartStartsThatFrameOneMadeInUpdateStartsNextFrame) {
    Object* a = Make("A");
    int updates = 0;
    // B is made during the start pass and is still picked up by it. C is made in frame 2's Update,
    // after that frame's start pass, so it wakes at once but gets neither Update nor LateUpdate
    // until frame 3, where its Start comes first.
    a->AddComponent<Probe>("A",
                           Probe::Hooks{.start = [](Probe& p) { p.gameObject().AddComponent<Probe>("B"); },
                                        .update =
                                            [&updates](Probe& p) {
                                                if (++updates == 2) p.gameObject().AddComponent<Probe>("C");
                                            }});
    h.TakeHooks();
    h.Step();
    EXPECT_EQ(h.TakeHooks(), Log({"A.Start", "B.Awake", "B.OnEnable", "B.Start", "A.FixedUpdate",
                                  "B.FixedUpdate", "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"}));
    h.Step();
    EXPECT_EQ(h.TakeHooks(), Log({"A.FixedUpdate", "B.FixedUpdate", "A.Update", "C.Awake", "C.OnEnable",
                                  "B.Update", "A.LateUpdate", "B.LateUpdate"}));
    h.Step();
    EXPECT_EQ(h.TakeHooks(), Log({"C.Start", "A.FixedUpdate", "B.FixedUpdate", "C.FixedUpdate", "A.Update",
                                  "B.Update", "C.Update", "A.LateUpdate", "B.LateUpdate", "C.LateUpdate"}));
}

TEST_F(Lifecycle, ObjectActivatedDuringUpdateStartsNextFrame) {
    // Made before A, so B leads in hierarchy order: once started, its hooks run ahead of A's.
    Object* b = Make("B", nullptr, false);
    b->AddComponent<Probe>();
    Object* a = Make("A");
    int updates = 0;
    a->AddComponent<Probe>("A", Probe::Hooks{.update = [b, &updates](Probe&) {
                               if (++updates == 2) b->SetActive(true);
                           }});
    h.Step();
    h.TakeHooks();
    h.Step();
    // B wakes in the middle of A's Update, but is left out of this frame's LateUpdate as well,
    // since it has not started.
    EXPECT_EQ(h.TakeHooks(), Log({"A.FixedUpdate", "A.Update", "B.Awake", "B.OnEnable", "A.LateUpdate"}));
    h.Step();
    EXPECT_EQ(h.TakeHooks(), Log({"B.Start", "B.FixedUpdate", "A.FixedUpdate", "B.Update", "A.Update",
                                  "B.LateUpdate", "A.LateUpdate"}));
}

TEST_F(Lifecycle, HookThatDeactivatesItsObjectInAwakeLeavesLaterComponentsAsleep) {
    Object* a = Make("A", nullptr, false);
    // The object goes inactive between A's Awake and OnEnable. The activation under way must
    // notice this: A gets no OnEnable, and B is not woken.
    a->AddComponent<Probe>("A", Probe::Hooks{.awake = [](Probe& p) { p.gameObject().SetActive(false); }});
    a->AddComponent<Probe>("B");
    a->SetActive(true);
    EXPECT_EQ(h.TakeHooks(), Log({"A.Awake"}));
    EXPECT_FALSE(a->activeInHierarchy());
    h.Step();
    EXPECT_EQ(h.TakeHooks(), Log{});
}

}  // namespace
