// Trigger and collision callbacks of the 2D world: who hears them, when, with what, and what may change
// from inside them.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/ICollisionHandler2D.h"
#include "engine/physics/ITriggerHandler2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Physics2DWorld.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody2D.h"
#include "support/EngineHarness.h"

namespace {

using namespace engine;
using testing_support::EngineHarness;

// Writes every callback it hears as "Kind:otherObject", and keeps the last collision.
class Recorder : public Component, public ICollisionHandler2D, public ITriggerHandler2D {
public:
    // One entry for each callback, in the order they arrive, so tests can compare whole sequences.
    std::vector<std::string> log;
    // Overwritten by each collision callback, so after a while of touching it holds a stay and no
    // longer the enter. It is a copy, but the colliders and bodies it points to belong to the
    // world and may be gone later.
    Collision2D last;
    // Optional; a test sets it to act from inside a callback.
    std::function<void(const std::string&, Collider2D*)> react;

    void OnCollisionEnter2D(const Collision2D& c) override { Note("CollisionEnter", c); }
    void OnCollisionStay2D(const Collision2D& c) override { Note("CollisionStay", c); }
    void OnCollisionExit2D(const Collision2D& c) override { Note("CollisionExit", c); }
    void OnTriggerEnter2D(Collider2D& other) override { Note("TriggerEnter", other); }
    void OnTriggerStay2D(Collider2D& other) override { Note("TriggerStay", other); }
    void OnTriggerExit2D(Collider2D& other) override { Note("TriggerExit", other); }

    // Counts the entries of one kind, whatever object they name.
    int Count(const std::string& kind) const {
        int n = 0;
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // test for a prefix. The colon closes the kind, so "TriggerStay:Zone" counts for
        // "TriggerStay".
        for (const auto& e : log) n += e.rfind(kind + ":", 0) == 0 ? 1 : 0;
        return n;
    }
    // The kinds heard, stays left out, in order.
    std::vector<std::string> Edges() const {
        std::vector<std::string> out;
        for (const auto& e : log) {
            // Looks through the whole entry, name included, so an object with "Stay" in its name
            // would be left out too.
            if (e.find("Stay") == std::string::npos) out.push_back(e);
        }
        return out;
    }

private:
    void Note(const std::string& kind, const Collision2D& c) {
        // Stored before the entry is logged and the reaction runs, so a reaction can already read
        // the collision it reacts to.
        last = c;
        Note(kind, *c.collider);
    }
    void Note(const std::string& kind, Collider2D& other) {
        log.push_back(kind + ":" + other.gameObject().name());
        // Comes last on purpose: a reaction may disable or destroy the other collider, so its name
        // is read before and nothing touches it afterwards.
        if (react) react(kind, &other);
    }
};

// Fixture for the callback tests. A test builds a scene from Floor and Ball, looks up objects by
// name to attach recorders, runs simulated time and compares the logs. Since lookups go by name, a
// second ball needs the first to be renamed beforehand.
class Physics2DContacts : public ::testing::Test {
protected:
    World& world() { return h.engine().world(); }
    // The position is in world space even for a child, because it is set after the parent.
    Object* Make(const std::string& name, Vector3 pos, Transform* parent = nullptr) {
        Object* o = world().CreateObject(name, parent);
        o->transform().SetPosition(pos);
        return o;
    }
    BoxCollider2D* Floor() {
        // The centre lies half the height below zero, so the top is at y = 0 and the floor reaches
        // from x = -10 to 10.
        Object* o = Make("Floor", {0.0f, -0.5f, 0.0f});
        auto* c = o->AddComponent<BoxCollider2D>();
        c->SetSize({20.0f, 1.0f});
        return c;
    }
    // A falling ball: the body on "Ball", its circle on the child "BallShape".
    Rigidbody2D* Ball(Vector3 pos) {
        Object* ball = Make("Ball", pos);
        auto* rb = ball->AddComponent<Rigidbody2D>();
        // The shape sits exactly on the body, at the same world position. With its radius of 0.5
        // the ball rests at y = 0.5 on the floor. Body and collider on different objects let the
        // tests tell which of the two a callback names.
        Make("BallShape", pos, &ball->transform())->AddComponent<CircleCollider2D>();
        return rb;
    }
    // Gives null when no object has the name, which some tests use to see whether an object was
    // destroyed.
    Object* Find(const std::string& name) { return world().Find(name); }

    EngineHarness h;
};

// The zone covers y from 1.5 to 2.5. The ball starts with its lower side at 4.5, falls through and
// is well below after two seconds, so both edges are heard, with stays between them.
TEST_F(Physics2DContacts, TriggerReachesTheCollidersObjectAndTheBodysObject) {
    Object* zone = Make("Zone", {0.0f, 2.0f, 0.0f});
    auto* box = zone->AddComponent<BoxCollider2D>();
    box->SetSize({4.0f, 1.0f});
    box->SetIsTrigger(true);
    auto* zoneRec = zone->AddComponent<Recorder>();
    Ball({0.0f, 5.0f, 0.0f});
    auto* bodyRec = Find("Ball")->AddComponent<Recorder>();
    auto* shapeRec = Find("BallShape")->AddComponent<Recorder>();
    h.StepSeconds(2.0);

    // The same contact is heard on the collider's object and on its body's object, and both are
    // told of the same zone.
    for (Recorder* r : {bodyRec, shapeRec}) {
        EXPECT_EQ(r->Edges(), (std::vector<std::string>{"TriggerEnter:Zone", "TriggerExit:Zone"}));
        EXPECT_GT(r->Count("TriggerStay"), 0);
        EXPECT_EQ(r->Count("Collision"), 0);
    }
    // The zone is told of the object that carries the collider, not of the one with the body.
    EXPECT_EQ(zoneRec->Edges(),
              (std::vector<std::string>{"TriggerEnter:BallShape", "TriggerExit:BallShape"}));
    // Both sides of a pair hear a stay in the same steps, so the counts must match.
    EXPECT_EQ(zoneRec->Count("TriggerStay"), bodyRec->Count("TriggerStay"));
    EXPECT_LT(Find("Ball")->transform().position().y, 0.0f) << "a trigger stops nothing";
}

// Here the collider's object and the body's object are the same one. Calling both without noticing
// would log each callback twice.
TEST_F(Physics2DContacts, ComponentOnAnObjectWithBodyAndColliderHearsOnce) {
    Floor();
    Object* crate = Make("Crate", {0.0f, 2.0f, 0.0f});
    crate->AddComponent<Rigidbody2D>();
    crate->AddComponent<BoxCollider2D>();
    auto* rec = crate->AddComponent<Recorder>();
    h.StepSeconds(1.5);
    EXPECT_EQ(rec->Edges(), (std::vector<std::string>{"CollisionEnter:Floor"}));
}

TEST_F(Physics2DContacts, ContactFromAChildColliderIsMatchedToItsBody) {
    Floor();
    Rigidbody2D* rb = Ball({0.0f, 3.0f, 0.0f});
    auto* bodyRec = Find("Ball")->AddComponent<Recorder>();
    auto* floorRec = Find("Floor")->AddComponent<Recorder>();
    h.StepSeconds(2.0);

    // Stops the test if there was no contact, as the collision read below would then be empty.
    ASSERT_EQ(bodyRec->Count("CollisionEnter"), 1);
    // By now this is the collision of the latest stay, so the checks describe the ball at rest.
    const Collision2D& c = bodyRec->last;
    EXPECT_EQ(c.otherRigidbody, rb) << "the receiver's own body";
    EXPECT_EQ(&c.otherCollider->gameObject(), Find("BallShape"));
    // The fields with "other" in their name belong to the receiver; collider and rigidbody
    // describe what it touched.
    EXPECT_EQ(c.collider, Find("Floor")->GetComponent<BoxCollider2D>());
    EXPECT_EQ(c.rigidbody, nullptr) << "the floor is static";
    // At least one contact must exist before the first is read.
    ASSERT_GE(c.contactCount(), 1);
    EXPECT_NEAR(c.contacts[0].point.y, 0.0f, 0.03f);
    EXPECT_NEAR(c.contacts[0].point.x, 0.0f, 0.03f);
    EXPECT_NEAR(c.contacts[0].normal.y, 1.0f, 1e-3f) << "from the floor towards the ball";

    ASSERT_EQ(floorRec->Count("CollisionEnter"), 1);
    EXPECT_EQ(floorRec->log.front(), "CollisionEnter:BallShape");
    EXPECT_EQ(floorRec->last.rigidbody, rb);
    // The same contact seen from the floor has its normal turned round, pointing down from the
    // ball.
    EXPECT_NEAR(floorRec->last.contacts.at(0).normal.y, -1.0f, 1e-3f);
    EXPECT_EQ(floorRec->Count("CollisionExit"), 0);
    EXPECT_GT(floorRec->Count("CollisionStay"), 10) << "every fixed step while touching";
}

TEST_F(Physics2DContacts, EnterCarriesTheVelocityOfTheImpact) {
    Floor();
    Ball({0.0f, 5.0f, 0.0f});
    auto* rec = Find("Ball")->AddComponent<Recorder>();
    // The speed is checked inside the callback because the stays that follow overwrite the stored
    // collision.
    rec->react = [&](const std::string& kind, Collider2D*) {
        if (kind == "CollisionEnter") {
            // About sqrt(2 g h) for a drop of 4.5: the floor comes up at the ball.
            EXPECT_GT(rec->last.relativeVelocity.y, 8.0f);
            EXPECT_LT(rec->last.relativeVelocity.y, 10.5f);
        }
    };
    h.StepSeconds(1.5);
    // Also proves that the checks inside the reaction ran at all.
    EXPECT_EQ(rec->Count("CollisionEnter"), 1);
}

TEST_F(Physics2DContacts, StayEveryFixedStepWhileTouching) {
    Floor();
    Ball({0.0f, 0.5f, 0.0f});  // resting from the start
    auto* rec = Find("Ball")->AddComponent<Recorder>();
    h.StepSeconds(1.0);
    EXPECT_EQ(rec->Count("CollisionEnter"), 1);
    EXPECT_EQ(rec->Count("CollisionStay"), 49) << "50 steps, the first of them the enter";
}

// Ways of leaving the simulation: none of them hears or causes a callback.
struct SilentCase {
    std::string name;
    // Gets the object with the body; the collider is reached as its first child.
    std::function<void(Object& ball)> silence;
};
void PrintTo(const SilentCase& c, std::ostream* os) {
    *os << c.name;
}

class Physics2DSilent : public Physics2DContacts, public ::testing::WithParamInterface<SilentCase> {};

// The ball would meet the zone, at y from 1 to 2, and then the floor. It is silenced after the
// recorders are in place and before the first step, so anything heard afterwards is an error.
TEST_P(Physics2DSilent, GivesNoCallbacksAndPassesThrough) {
    Floor();
    Ball({0.0f, 3.0f, 0.0f});
    Object* ball = Find("Ball");
    auto* bodyRec = ball->AddComponent<Recorder>();
    auto* floorRec = Find("Floor")->AddComponent<Recorder>();
    Object* zone = Make("Zone", {0.0f, 1.5f, 0.0f});
    auto* trigger = zone->AddComponent<BoxCollider2D>();
    trigger->SetIsTrigger(true);
    auto* zoneRec = zone->AddComponent<Recorder>();
    GetParam().silence(*ball);
    h.StepSeconds(1.5);
    // The first entry is read only if the check fails, when the log cannot be empty.
    EXPECT_TRUE(floorRec->log.empty()) << floorRec->log.front();
    EXPECT_TRUE(zoneRec->log.empty()) << zoneRec->log.front();
    EXPECT_TRUE(bodyRec->log.empty());
}

// Two of the ways act on the child with the collider, the last one on the body above it, which has
// to silence the collider below it as well.
INSTANTIATE_TEST_SUITE_P(
    Ways, Physics2DSilent,
    ::testing::Values(
        SilentCase{
            "DisabledCollider",
            [](Object& ball) {
                // The first child is the object that carries the circle.
                ball.transform().GetChild(0)->gameObject().GetComponent<CircleCollider2D>()->SetEnabled(
                    false);
            }},
        SilentCase{"InactiveObject",
                   [](Object& ball) { ball.transform().GetChild(0)->gameObject().SetActive(false); }},
        SilentCase{"NotSimulated",
                   [](Object& ball) { ball.GetComponent<Rigidbody2D>()->SetSimulated(false); }}),
    [](const auto& tc) { return tc.param.name; });

TEST_F(Physics2DContacts, DisabledColliderNeitherCollidesNorHears) {
    Floor()->SetEnabled(false);
    Rigidbody2D* rb = Ball({0.0f, 2.0f, 0.0f});
    auto* rec = Find("Ball")->AddComponent<Recorder>();
    h.StepSeconds(1.0);
    // After one second the ball has fallen about 5, from y = 2 to about -3, which is below the
    // underside of the floor at -1.
    EXPECT_LT(rb->transform().position().y, -1.0f);
    EXPECT_TRUE(rec->log.empty());
}

// A collider taken out while touching: the other side hears Exit at once, the leaving side nothing.
struct LeaveCase {
    std::string name;
    // Gets the world as well, since destroying goes through it.
    std::function<void(Object& floor, World& w)> leave;
};
void PrintTo(const LeaveCase& c, std::ostream* os) {
    *os << c.name;
}

class Physics2DLeave : public Physics2DContacts, public ::testing::WithParamInterface<LeaveCase> {};

// Brings the ball to rest, takes the floor out by one of the ways, and checks the logs before and
// after more steps. The first check after leaving comes without a step between, so the exit must
// be delivered during the call itself.
TEST_P(Physics2DLeave, OtherSideHearsExit) {
    Floor();
    Ball({0.0f, 0.5f, 0.0f});
    auto* ballRec = Find("Ball")->AddComponent<Recorder>();
    Object* floor = Find("Floor");
    auto* floorRec = floor->AddComponent<Recorder>();
    h.StepSeconds(0.5);
    ASSERT_EQ(ballRec->Edges(), (std::vector<std::string>{"CollisionEnter:Floor"}));
    // Emptied here so that anything found later was heard while leaving or after it.
    floorRec->log.clear();
    GetParam().leave(*floor, world());
    EXPECT_EQ(ballRec->Edges(), (std::vector<std::string>{"CollisionEnter:Floor", "CollisionExit:Floor"}));
    // Kept to show that no stay arrives once the contact has ended.
    const auto stays = ballRec->Count("CollisionStay");
    h.StepSeconds(1.0);
    EXPECT_EQ(ballRec->Edges().size(), 2u) << "one exit only";
    EXPECT_EQ(ballRec->Count("CollisionStay"), stays);
    EXPECT_LT(Find("Ball")->transform().position().y, -1.0f) << "nothing holds the ball now";
    // Destroying the object takes its recorder with it, so the pointer may be used only while the
    // floor can still be found.
    if (Find("Floor")) {
        EXPECT_TRUE(floorRec->log.empty()) << floorRec->log.front();
    }
}

// The destroying cases use DestroyImmediate, which acts within the call; the check right after it
// depends on that.
INSTANTIATE_TEST_SUITE_P(
    Ways, Physics2DLeave,
    ::testing::Values(
        LeaveCase{"Disabled", [](Object& f, World&) { f.GetComponent<BoxCollider2D>()->SetEnabled(false); }},
        LeaveCase{"Deactivated", [](Object& f, World&) { f.SetActive(false); }},
        LeaveCase{"ComponentDestroyed",
                  [](Object& f, World& w) { w.DestroyImmediate(f.GetComponent<BoxCollider2D>()); }},
        LeaveCase{"ObjectDestroyed", [](Object& f, World& w) { w.DestroyImmediate(&f); }}),
    [](const auto& tc) { return tc.param.name; });

TEST_F(Physics2DContacts, WorldChangesInsideCallbacksAreSafe) {
    Floor();
    // Three balls; each callback does something drastic.
    Ball({-4.0f, 2.0f, 0.0f});
    // Renamed before the next ball is made, so that looking up "Ball" finds the newest one. The
    // shapes below all keep the name "BallShape".
    Find("Ball")->SetName("Doomed");
    Ball({0.0f, 2.0f, 0.0f});
    Find("Ball")->SetName("Freezer");
    Ball({4.0f, 2.0f, 0.0f});
    Find("Ball")->SetName("Shrinker");
    auto* freezer = Find("Freezer")->AddComponent<Recorder>();
    // Taking the floor out from here can cause exit callbacks while this one is still running, so
    // anything but an enter is passed over.
    freezer->react = [&](const std::string& kind, Collider2D* other) {
        if (kind != "CollisionEnter") return;
        // The ball is fixed in the step in which it lands, so it stays close to its resting height
        // of 0.5 even though the floor is switched off next.
        Find("Freezer")->GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Static);
        other->SetEnabled(false);  // the floor
        other->SetEnabled(true);
    };
    auto* shrinker = Find("Shrinker")->AddComponent<Recorder>();
    shrinker->react = [&](const std::string& kind, Collider2D*) {
        // Acts on an enter alone; reacting to stays would start a further nested step from every
        // one of them.
        if (kind == "CollisionEnter") {
            Find("Shrinker")
                ->transform()
                .GetChild(0)
                ->gameObject()
                .GetComponent<CircleCollider2D>()
                ->SetRadius(0.1f);
            Physics2D::Simulate(0.02f);  // even a nested step
        }
    };
    auto* floorRec = Find("Floor")->AddComponent<Recorder>();
    floorRec->react = [&](const std::string& kind, Collider2D* other) {
        // The shapes share one name, so the ball to destroy is recognised by the name of its
        // parent.
        if (kind == "CollisionEnter" && other->gameObject().name() == "BallShape" &&
            other->transform().parent()->gameObject().name() == "Doomed") {
            // Destroys the parent and with it the collider this callback was given, so that
            // collider must not be used after this line.
            world().DestroyImmediate(&other->transform().parent()->gameObject());
        }
    };
    h.StepSeconds(2.0);
    EXPECT_EQ(Find("Doomed"), nullptr);
    const float frozenY = Find("Freezer")->transform().position().y;
    EXPECT_GT(frozenY, 0.4f);
    EXPECT_LT(frozenY, 0.6f);
    EXPECT_NEAR(Find("Shrinker")->transform().position().y, 0.1f, 0.03f) << "settled on its smaller circle";
    EXPECT_EQ(freezer->Count("CollisionEnter"), 1);
    // One enter for each ball at least. There may be more, because the floor is switched off and
    // on while balls lie on it.
    EXPECT_GE(floorRec->Count("CollisionEnter"), 3);
    h.StepSeconds(0.5);
    // Half a second later the ball is still where it was, as a static body should be.
    EXPECT_NEAR(Find("Freezer")->transform().position().y, frozenY, 1e-5f);
}

TEST_F(Physics2DContacts, LayersThatIgnoreEachOtherDoNotTouch) {
    constexpr int kGhost = 9;
    Floor();
    Rigidbody2D* rb = Ball({0.0f, 2.0f, 0.0f});
    // The layer is set on the object with the collider, not on the one with the body.
    Find("BallShape")->SetLayer(kGhost);
    Physics2D::IgnoreLayerCollision(kGhost, LayerMask::kDefault);
    // Asked with the two layers swapped: ignoring holds in both directions.
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(LayerMask::kDefault, kGhost));
    EXPECT_FALSE(LayerMask(Physics2D::GetLayerCollisionMask(kGhost)).Contains(LayerMask::kDefault));
    auto* rec = Find("Ball")->AddComponent<Recorder>();
    h.StepSeconds(1.0);
    EXPECT_LT(rb->transform().position().y, 0.0f) << "fell into the floor";
    EXPECT_TRUE(rec->log.empty());
    // Back on the default layer, inside the floor: pushed out of it.
    Find("BallShape")->SetLayer(LayerMask::kDefault);
    // At y = 0.3 the circle reaches 0.2 into the floor, and the solver has to push the ball up to
    // 0.5.
    rb->SetPosition({0.0f, 0.3f});
    // Clears the speed gained in the long fall, almost 10 downwards, which would otherwise carry
    // on from the new place.
    rb->SetVelocity({0.0f, 0.0f});
    h.StepSeconds(1.5);
    EXPECT_NEAR(rb->transform().position().y, 0.5f, 0.03f);
    // The total since the recorder was added, so the earlier fall through the floor adds nothing.
    EXPECT_EQ(rec->Count("CollisionEnter"), 1);
    // The matrix changed while touching: the contact ends.
    Physics2D::IgnoreLayerCollision(kGhost, LayerMask::kDefault, false);
    // Ball and floor are both on the default layer now, so that layer has to ignore itself for
    // their contact to end.
    Physics2D::IgnoreLayerCollision(LayerMask::kDefault, LayerMask::kDefault, true);
    h.StepSeconds(0.5);
    EXPECT_EQ(rec->Count("CollisionExit"), 1);
    EXPECT_LT(rb->transform().position().y, 0.0f);
}

TEST_F(Physics2DContacts, BecomingATriggerTurnsTheCollisionIntoATrigger) {
    Floor();
    Ball({0.0f, 0.5f, 0.0f});
    auto* rec = Find("Ball")->AddComponent<Recorder>();
    h.StepSeconds(0.5);
    Find("Floor")->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
    // Kept short: the ball sinks by about 0.2 and still overlaps the floor, which the last check
    // needs.
    h.StepSeconds(0.2);
    const auto edges = rec->Edges();
    // Checked first because the entries are then read by index.
    ASSERT_GE(edges.size(), 3u);
    EXPECT_EQ(edges[0], "CollisionEnter:Floor");
    EXPECT_EQ(edges[1], "CollisionExit:Floor");
    EXPECT_EQ(edges[2], "TriggerEnter:Floor");
    EXPECT_TRUE(Physics2D::IsTouching(*Find("BallShape")->GetComponent<Collider2D>(),
                                      *Find("Floor")->GetComponent<Collider2D>()));
}

// A collider that takes itself out from a callback of its own contact hears no more; the other side
// hears Exit only after an Enter, whichever of the two joined the world first (and so is called first).
struct SelfRemovalCase {
    std::string name;
    // Decides which of the two is created first.
    bool ballFirst;
    // Makes the floor a trigger, so the same rule is checked for both kinds of callback.
    bool trigger;
};
void PrintTo(const SelfRemovalCase& c, std::ostream* os) {
    *os << c.name;
}

class Physics2DSelfRemoval : public Physics2DContacts,
                             public ::testing::WithParamInterface<SelfRemovalCase> {};

TEST_P(Physics2DSelfRemoval, LeavingSideHearsNoMoreAndTheOtherNoExitWithoutEnter) {
    const SelfRemovalCase& sc = GetParam();
    // Exactly one of the two calls runs, before or after the floor is made, and this alone sets
    // the order of joining.
    if (sc.ballFirst) Ball({0.0f, 2.0f, 0.0f});
    Floor()->SetIsTrigger(sc.trigger);
    if (!sc.ballFirst) Ball({0.0f, 2.0f, 0.0f});
    const std::string kind = sc.trigger ? "Trigger" : "Collision";
    auto* shape = Find("BallShape")->GetComponent<CircleCollider2D>();
    auto* ballRec = Find("Ball")->AddComponent<Recorder>();
    auto* floorRec = Find("Floor")->AddComponent<Recorder>();
    ballRec->react = [&](const std::string& heard, Collider2D*) {
        // The ball's shape leaves during its own enter, while the pair is still being reported.
        if (heard == kind + "Enter") shape->SetEnabled(false);
    };
    h.StepSeconds(1.5);

    // Compares the full log, stays included: after its enter the leaving side hears neither a stay
    // nor an exit.
    EXPECT_EQ(ballRec->log, (std::vector<std::string>{kind + "Enter:Floor"}));
    // With the ball first, its shape is gone before the floor's turn, so the floor hears nothing.
    // With the floor first, it has already heard the enter and must get the matching exit.
    const std::vector<std::string> floorHeard =
        sc.ballFirst ? std::vector<std::string>{}
                     : std::vector<std::string>{kind + "Enter:BallShape", kind + "Exit:BallShape"};
    EXPECT_EQ(floorRec->log, floorHeard);
    EXPECT_LT(Find("Ball")->transform().position().y, -1.0f) << "nothing holds the ball now";
    // The pair must also be gone from the world's own records, not merely silent.
    EXPECT_EQ(PhysicsModule::Of(h.engine()).world2D().touchingPairCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Orders, Physics2DSelfRemoval,
                         ::testing::Values(SelfRemovalCase{"FloorFirst", false, false},
                                           SelfRemovalCase{"BallFirst", true, false},
                                           SelfRemovalCase{"FloorFirstTrigger", false, true},
                                           SelfRemovalCase{"BallFirstTrigger", true, true}),
                         [](const auto& tc) { return tc.param.name; });

// A body switched off and on again before the next step takes its colliders back and keeps its place
// and its contacts: no Exit, no second Enter.
struct ReenableCase {
    std::string name;
    bool fromItsCallback;
};
void PrintTo(const ReenableCase& c, std::ostream* os) {
    *os << c.name;
}

class Physics2DReenable : public Physics2DContacts, public ::testing::WithParamInterface<ReenableCase> {};

TEST_P(Physics2DReenable, BodyKeepsItsCollidersPlaceAndContacts) {
    Floor();
    Rigidbody2D* rb = Ball({0.0f, 0.5f, 0.0f});  // resting on the floor
    auto* shape = Find("BallShape")->GetComponent<CircleCollider2D>();
    auto* ballRec = Find("Ball")->AddComponent<Recorder>();
    auto* floorRec = Find("Floor")->AddComponent<Recorder>();
    h.StepSeconds(0.5);
    ASSERT_EQ(ballRec->Edges(), (std::vector<std::string>{"CollisionEnter:Floor"}));
    // Counts the switches and also keeps the reaction from switching again at later stays.
    int toggles = 0;
    // Switches the body off and on with no step between, and looks at the collider in the moment
    // the body is off.
    auto toggle = [&] {
        ++toggles;
        rb->SetEnabled(false);
        EXPECT_EQ(shape->attachedRigidbody(), nullptr) << "static while its body is off";
        rb->SetEnabled(true);
    };
    if (GetParam().fromItsCallback) {
        ballRec->react = [&](const std::string& heard, Collider2D*) {
            // The first stay is enough; without the counter the body would be switched off and on
            // in each later stay too.
            if (heard == "CollisionStay" && toggles == 0) toggle();
        };
    } else {
        toggle();
    }
    h.StepSeconds(0.5);

    EXPECT_EQ(toggles, 1);
    EXPECT_EQ(shape->attachedRigidbody(), rb);
    EXPECT_EQ(rb->attachedColliderCount(), 1);
    // Switching back on must not leave the old body in the world beside a new one.
    EXPECT_EQ(PhysicsModule::Of(h.engine()).world2D().bodyCount(), 1u);
    EXPECT_EQ(ballRec->Edges(), (std::vector<std::string>{"CollisionEnter:Floor"}));
    // The floor's side is checked as well, since an exit or a second enter could show there alone.
    EXPECT_EQ(floorRec->Edges(), (std::vector<std::string>{"CollisionEnter:BallShape"}));
    EXPECT_TRUE(Physics2D::IsTouching(*shape, *Find("Floor")->GetComponent<Collider2D>()));
    EXPECT_NEAR(rb->transform().position().y, 0.5f, 0.03f);
    // Still a dynamic body of its own: it falls once the floor goes.
    Find("Floor")->SetActive(false);
    // Half a second of free fall is about 1.2, from 0.5 to about -0.7. A collider left static
    // would still be at 0.5.
    h.StepSeconds(0.5);
    EXPECT_LT(rb->transform().position().y, -0.3f);
}

INSTANTIATE_TEST_SUITE_P(Moments, Physics2DReenable,
                         ::testing::Values(ReenableCase{"BetweenSteps", false},
                                           ReenableCase{"FromItsCallback", true}),
                         [](const auto& tc) { return tc.param.name; });

}  // namespace
