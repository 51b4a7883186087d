// Bodies in the 2D world: falling and resting, the fixed step, body types, mass, shapes changed at run time
// and colliders on child objects.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/TimeState.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Physics2DWorld.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "support/EngineHarness.h"

namespace {

using namespace engine;
using testing_support::EngineHarness;

// Fixture for the body tests. GoogleTest builds a new fixture for each test, so each starts with
// its own harness and an empty set of helper objects. The helpers put a collider, or a body with a
// box, into the harness's world; the tests then run simulated time and compare the transform and
// the body with worked-out positions and speeds.
class Physics2DBody : public ::testing::Test {
protected:
    World& world() { return h.engine().world(); }
    // The position is local when a parent is given and in world space otherwise. A child made at
    // {1, -1, 0} under a cart at y = 3 therefore starts at y = 2.
    Object* Make(const std::string& name, Vector3 pos, Transform* parent = nullptr) {
        Object* o = world().CreateObject(name, parent);
        if (parent) {
            o->transform().SetLocalPosition(pos);
        } else {
            o->transform().SetPosition(pos);
        }
        return o;
    }
    // A static floor whose top is at y = 0.
    BoxCollider2D* Floor(float width = 20.0f) {
        // The box is 1 high and centred at y = -0.5, which puts its top at 0. A unit box resting
        // on it has its centre at 0.5, the height many checks below expect. With the default width
        // it reaches from x = -10 to 10.
        auto* c = Make("Floor", {0.0f, -0.5f, 0.0f})->AddComponent<BoxCollider2D>();
        c->SetSize({width, 1.0f});
        return c;
    }
    // Adds the body before its collider and leaves the body at its defaults: dynamic, mass 1,
    // gravity scale 1. Tests that want something else change it before the first step.
    Rigidbody2D* DynamicBox(const std::string& name, Vector3 pos, Vector2 size = {1.0f, 1.0f}) {
        Object* o = Make(name, pos);
        auto* rb = o->AddComponent<Rigidbody2D>();
        o->AddComponent<BoxCollider2D>()->SetSize(size);
        return rb;
    }

    EngineHarness h;
};

TEST_F(Physics2DBody, FallsOntoABoxAndComesToRest) {
    Floor();
    Rigidbody2D* rb = DynamicBox("Crate", {0.3f, 3.0f, 4.0f});
    // The fall from 3 to 0.5 takes about sqrt(2 * 2.5 / 9.81) = 0.71 s, so three seconds leave
    // ample time to settle.
    h.StepSeconds(3.0);
    const Vector3 p = rb->transform().position();
    EXPECT_NEAR(p.y, 0.5f, 0.02f);
    EXPECT_NEAR(p.x, 0.3f, 0.01f);
    EXPECT_FLOAT_EQ(p.z, 4.0f) << "the depth of a 2D body is its own";
    EXPECT_NEAR(rb->velocity().Magnitude(), 0.0f, 0.01f);
    EXPECT_NEAR(rb->transform().eulerAngles().z, 0.0f, 0.5f);
    // Resting: another second changes nothing.
    h.StepSeconds(1.0);
    EXPECT_NEAR(rb->transform().position().y, p.y, 1e-3f);
}

TEST_F(Physics2DBody, FallsWithTheDefaultGravityInFixedSteps) {
    // High up with no floor below, so nothing interrupts one second of free fall.
    Rigidbody2D* rb = DynamicBox("Stone", {0.0f, 100.0f, 0.0f});
    // The counter is compared as a difference, so steps made before this point do not matter.
    const std::uint64_t steps = h.engine().time().fixedStepCount;
    h.StepSeconds(1.0);
    EXPECT_EQ(h.engine().time().fixedStepCount - steps, 50u) << "a fixed step of 0.02 s";
    EXPECT_EQ(Physics2D::gravity(), Vector2(0.0f, -9.81f));
    // 50 steps each add 9.81 * 0.02 to the speed, 9.81 in all. The narrow tolerance also shows
    // that a body has no noticeable linear drag by default.
    EXPECT_NEAR(rb->velocity().y, -9.81f, 1e-3f);
    EXPECT_NEAR(rb->velocity().x, 0.0f, 1e-6f);
    // The transform follows the body after every step.
    EXPECT_NEAR(rb->transform().position().y, rb->position().y, 1e-4f);
    // Adding gravity before moving makes the fall 9.81 * 0.02 * 0.02 * (50 * 51 / 2), about 5.0,
    // so the body is near y = 95.0.
    EXPECT_LT(rb->transform().position().y, 95.5f);
}

TEST_F(Physics2DBody, GravityScaleAndWorldGravity) {
    Rigidbody2D* floating = DynamicBox("Balloon", {0.0f, 10.0f, 0.0f});
    floating->SetGravityScale(0.0f);
    Rigidbody2D* heavy = DynamicBox("Anvil", {5.0f, 10.0f, 0.0f});
    heavy->SetGravityScale(2.0f);
    h.StepSeconds(0.5);
    // With a scale of 0 there is no acceleration at all, so the height is compared without a
    // tolerance of its own.
    EXPECT_FLOAT_EQ(floating->transform().position().y, 10.0f);
    EXPECT_NEAR(heavy->velocity().y, -2.0f * 9.81f * 0.5f, 1e-3f);
    // The balloon has no velocity yet, so whatever it gains from here comes from the new gravity
    // alone: 3 * 0.5 = 1.5 along x.
    Physics2D::SetGravity({3.0f, 0.0f});
    floating->SetGravityScale(1.0f);
    h.StepSeconds(0.5);
    EXPECT_NEAR(floating->velocity().x, 1.5f, 1e-3f);
}

TEST_F(Physics2DBody, KinematicTurnedDynamicKeepsItsPlaceAndTakesTheVelocitySet) {
    Floor();
    Rigidbody2D* rb = DynamicBox("Lift", {0.0f, 5.0f, 0.0f});
    rb->SetBodyType(RigidbodyType2D::Kinematic);
    h.StepSeconds(0.5);
    EXPECT_FLOAT_EQ(rb->transform().position().y, 5.0f) << "kinematic bodies do not fall";
    // Moved by code, then let go with a push.
    rb->transform().SetPosition({2.0f, 6.0f, 0.0f});
    // The type changes right after the transform was moved and before any step. The body must
    // already stand at the transform's new place, which the next checks read without stepping; a
    // body still at its old place would start its fall from (0, 5).
    rb->SetBodyType(RigidbodyType2D::Dynamic);
    rb->SetVelocity({3.0f, 0.0f});
    EXPECT_NEAR(rb->position().x, 2.0f, 1e-5f);
    EXPECT_NEAR(rb->position().y, 6.0f, 1e-5f);
    EXPECT_EQ(rb->velocity(), Vector2(3.0f, 0.0f));
    // The number of fixed steps made by Step(4) is measured rather than assumed, and the expected
    // path is computed from that number.
    const std::uint64_t before = h.engine().time().fixedStepCount;
    h.Step(4);
    const auto steps = static_cast<float>(h.engine().time().fixedStepCount - before);
    // At least two steps are needed for the formula below to tell adding up speeds from a single
    // move.
    ASSERT_GE(steps, 2.0f);
    const Vector3 p = rb->transform().position();
    // With four steps, for example, x is 2 + 3 * 0.02 * 4 = 2.24. The fall is then 0.003924 * 4 *
    // 5 / 2 = 0.039, so y is about 5.961.
    EXPECT_NEAR(p.x, 2.0f + 3.0f * 0.02f * steps, 1e-4f);
    // Falling from rest: the step adds gravity to the velocity, then moves.
    const float fall = 9.81f * 0.02f * 0.02f * steps * (steps + 1.0f) * 0.5f;
    EXPECT_NEAR(p.y, 6.0f - fall, 1e-4f);
    // Even at an undiminished 3 units per second the body gets no further than about x = 8.3, so
    // it still lands on the floor, which ends at x = 10.
    h.StepSeconds(2.0);
    EXPECT_NEAR(rb->transform().position().y, 0.5f, 0.02f);
}

TEST_F(Physics2DBody, StaticAndKinematicBodiesStayPut) {
    Rigidbody2D* statik = DynamicBox("Post", {0.0f, 3.0f, 0.0f});
    statik->SetBodyType(RigidbodyType2D::Static);
    // A static body must not act on a velocity given to it, hence the exact comparison of its
    // position further down.
    statik->SetVelocity({5.0f, 0.0f});
    Rigidbody2D* kinematic = DynamicBox("Platform", {4.0f, 3.0f, 0.0f});
    kinematic->SetBodyType(RigidbodyType2D::Kinematic);
    kinematic->SetVelocity({1.0f, 0.0f});
    h.StepSeconds(1.0);
    EXPECT_EQ(statik->transform().position(), Vector3(0.0f, 3.0f, 0.0f));
    EXPECT_NEAR(kinematic->transform().position().x, 5.0f, 1e-3f)
        << "kinematic bodies move by their velocity";
    // Gravity would have pulled a dynamic body down by about 5 in this second.
    EXPECT_NEAR(kinematic->transform().position().y, 3.0f, 1e-5f);
}

TEST_F(Physics2DBody, MassFromCollidersOrGiven) {
    Rigidbody2D* rb = DynamicBox("Plank", {0.0f, 0.0f, 0.0f}, {2.0f, 1.0f});
    // Without gravity, the velocities below come from the impulse and the forces alone.
    rb->SetGravityScale(0.0f);
    EXPECT_FLOAT_EQ(rb->mass(), 1.0f) << "a body weighs 1 unless told";
    rb->SetUseAutoMass(true);
    EXPECT_NEAR(rb->mass(), 2.0f, 1e-4f) << "area 2 at density 1";
    // The new density must show in the mass at once, without a step: area 2 * density 3 = 6.
    rb->GetComponent<BoxCollider2D>()->SetDensity(3.0f);
    EXPECT_NEAR(rb->mass(), 6.0f, 1e-4f);
    // With automatic mass off, the mass reads back as the given 5 and no longer as area times
    // density, which would be 6.
    rb->SetUseAutoMass(false);
    rb->SetMass(5.0f);
    EXPECT_FLOAT_EQ(rb->mass(), 5.0f);
    // The solver uses the given mass: an impulse of 10 gives 2 units per second.
    rb->AddForce({10.0f, 0.0f}, ForceMode2D::Impulse);
    // An impulse changes the velocity right away, 10 / 5 = 2, so no step is run before this check.
    EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-4f);
    // A force over one second: 5 N on 5 kg gives 1 more unit per second.
    for (int i = 0; i < 50; ++i) {
        // Without a mode the call adds a force, which counts for one step. It is added again
        // before each of the 50 steps, and each adds 5 / 5 * 0.02 = 0.02 to the velocity.
        rb->AddForce({5.0f, 0.0f});
        // Simulating directly pairs each force with exactly one fixed step.
        PhysicsModule::Of(h.engine()).Simulate(0.02f);
    }
    EXPECT_NEAR(rb->velocity().x, 3.0f, 1e-3f);
}

TEST_F(Physics2DBody, TorqueAndAngularVelocityInDegrees) {
    Rigidbody2D* rb = DynamicBox("Wheel", {0.0f, 0.0f, 0.0f});
    rb->SetGravityScale(0.0f);
    // Drag would slow the spin, and neither the angular velocity nor the angle of 90 degrees after
    // one second would come out.
    rb->SetAngularDrag(0.0f);
    rb->SetAngularVelocity(90.0f);
    h.StepSeconds(1.0);
    EXPECT_NEAR(rb->angularVelocity(), 90.0f, 1e-3f);
    EXPECT_NEAR(rb->rotation(), 90.0f, 0.1f);
    EXPECT_NEAR(rb->transform().eulerAngles().z, 90.0f, 0.1f);
    // Freezing has to stop the spin already there as well as the torque that follows: at 90
    // degrees per second the wheel would otherwise turn 45 degrees further in the next half
    // second.
    rb->SetFreezeRotation(true);
    rb->AddTorque(100.0f, ForceMode2D::Impulse);
    h.StepSeconds(0.5);
    EXPECT_NEAR(rb->transform().eulerAngles().z, 90.0f, 0.1f) << "frozen rotation";
}

TEST_F(Physics2DBody, MovePositionCarriesAKinematicBodyAndPushesOthers) {
    Floor();
    Rigidbody2D* pusher = DynamicBox("Pusher", {-3.0f, 0.5f, 0.0f});
    pusher->SetBodyType(RigidbodyType2D::Kinematic);
    Rigidbody2D* crate = DynamicBox("Crate", {0.0f, 0.5f, 0.0f});
    for (int i = 0; i < 90; ++i) {
        // The target is relative to where the body stands now, so each move must be followed by
        // its own step; two moves in a row would both start from the same position.
        pusher->MovePosition(pusher->position() + Vector2{0.05f, 0.0f});
        PhysicsModule::Of(h.engine()).Simulate(0.02f);
    }
    EXPECT_NEAR(pusher->transform().position().x, -3.0f + 90 * 0.05f, 1e-3f);
    EXPECT_EQ(pusher->velocity(), Vector2(0.0f, 0.0f)) << "a move leaves no velocity behind";
    // The crate starts at 0 and has no other push, so a position this far along can only come from
    // the pusher.
    EXPECT_GT(crate->transform().position().x, 1.4f) << "pushed along";
}

TEST_F(Physics2DBody, TransformMovedByCodeTeleportsTheBody) {
    Rigidbody2D* rb = DynamicBox("Ghost", {0.0f, 0.0f, 0.0f});
    rb->SetGravityScale(0.0f);
    rb->SetVelocity({1.0f, 0.0f});
    h.StepSeconds(0.5);
    // After half a second the body has drifted to about x = 0.5. The new transform must win over
    // that position rather than be overwritten by it in the next step.
    rb->transform().SetPosition({10.0f, 10.0f, 0.0f});
    rb->transform().SetEulerAngles({0.0f, 0.0f, 30.0f});
    // One step first takes over the transform and then moves by the kept velocity, 10 + 1 * 0.02 =
    // 10.02. Taking it over after the move would give 10.
    PhysicsModule::Of(h.engine()).Simulate(0.02f);
    EXPECT_NEAR(rb->position().x, 10.02f, 1e-4f);
    EXPECT_NEAR(rb->position().y, 10.0f, 1e-4f);
    EXPECT_NEAR(rb->rotation(), 30.0f, 1e-3f);
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-5f) << "the velocity stays";
}

// A shape changed at run time: the resting box settles at its new height.
struct ResizeCase {
    // Becomes the last part of the test's name, so it must be unique in the suite and hold only
    // letters, digits and underscores.
    std::string name;
    // Adds the collider to the object, which already has its body, and returns it for the change
    // later on.
    std::function<Collider2D*(Object&)> make;
    // Runs once the body has settled. It casts to the concrete collider type without a check, so
    // it must match what make added.
    std::function<void(Collider2D&)> change;
    float restY;  // the body's resting height afterwards
};
// GoogleTest finds this by argument lookup and prints the name for a failing case instead of the
// raw bytes of the struct.
void PrintTo(const ResizeCase& c, std::ostream* os) {
    *os << c.name;
}

class Physics2DResize : public Physics2DBody, public ::testing::WithParamInterface<ResizeCase> {};

// Lets a body settle on its first shape, changes the shape while it rests, and lets it settle
// again. Most changes leave the shape sunk in the floor, and the solver has to lift the body out;
// a box made 3 high at y = 0.5, for instance, reaches down to -1.
TEST_P(Physics2DResize, ColliderChangedAtRunTimeSettlesAnew) {
    const ResizeCase& rc = GetParam();
    Floor();
    Object* o = Make("Thing", {0.0f, 4.0f, 0.0f});
    auto* rb = o->AddComponent<Rigidbody2D>();
    // Without rotation no shape can tip over, so the resting height is simply the distance from
    // the body's origin down to the lowest point of the shape.
    rb->SetFreezeRotation(true);
    Collider2D* c = rc.make(*o);
    h.StepSeconds(2.0);
    const float before = rb->transform().position().y;
    rc.change(*c);
    h.StepSeconds(2.0);
    EXPECT_NEAR(rb->transform().position().y, rc.restY, 0.03f) << "was " << before;
    // Guards against a change without effect: the height must really differ from the first one,
    // besides matching the expected value.
    EXPECT_GT(std::fabs(rb->transform().position().y - before), 0.2f);
}

// The expected heights follow from each changed shape: half the height of a centred box, the
// radius of a circle or a flat edge, or the depth of the lowest point below the origin.
INSTANTIATE_TEST_SUITE_P(
    Shapes, Physics2DResize,
    ::testing::Values(
        ResizeCase{"BoxSize", [](Object& o) -> Collider2D* { return o.AddComponent<BoxCollider2D>(); },
                   [](Collider2D& c) {
                       // Half of the height 3 lies below the origin, giving 1.5.
                       static_cast<BoxCollider2D&>(c).SetSize({1.0f, 3.0f});
                   },
                   1.5f},
        ResizeCase{"CircleRadius",
                   [](Object& o) -> Collider2D* { return o.AddComponent<CircleCollider2D>(); },
                   [](Collider2D& c) { static_cast<CircleCollider2D&>(c).SetRadius(1.25f); }, 1.25f},
        ResizeCase{"Offset", [](Object& o) -> Collider2D* { return o.AddComponent<BoxCollider2D>(); },
                   [](Collider2D& c) {
                       // The unit box reaches 0.5 below its centre, and the centre is now 1 below
                       // the origin: 1.5 in all.
                       c.SetOffset({0.0f, -1.0f});
                   },
                   1.5f},
        ResizeCase{"Scale", [](Object& o) -> Collider2D* { return o.AddComponent<BoxCollider2D>(); },
                   [](Collider2D& c) {
                       // Changes the transform and not the collider, so the collider has to notice
                       // the new scale itself. The unit box becomes 2 high and its half height 1.
                       c.transform().SetLocalScale({2.0f, 2.0f, 1.0f});
                   },
                   1.0f},
        ResizeCase{
            "PolygonPoints", [](Object& o) -> Collider2D* { return o.AddComponent<PolygonCollider2D>(); },
            [](Collider2D& c) {
                // The flat side lies 2 below the origin and carries the body.
                static_cast<PolygonCollider2D&>(c).SetPoints({{-0.5f, -2.0f}, {0.5f, -2.0f}, {0.0f, 1.0f}});
            },
            2.0f},
        ResizeCase{"EdgeRadius",
                   [](Object& o) -> Collider2D* {
                       auto* e = o.AddComponent<EdgeCollider2D>();
                       // A level line through the origin has no height of its own, so its radius
                       // alone decides the resting height: 0.1 at first, 0.6 after the change.
                       e->SetPoints({{-1.0f, 0.0f}, {1.0f, 0.0f}});
                       e->SetEdgeRadius(0.1f);
                       return e;
                   },
                   [](Collider2D& c) { static_cast<EdgeCollider2D&>(c).SetEdgeRadius(0.6f); }, 0.6f}),
    [](const auto& tc) { return tc.param.name; });

// No step is run in this test; queries and bounds have to follow a changed size or offset without
// one.
TEST_F(Physics2DBody, ResizedColliderIsFoundByQueriesAtOnce) {
    auto* box = Make("Sign", {0.0f, 0.0f, 0.0f})->AddComponent<BoxCollider2D>();
    // The unit box ends at y = 0.5, below the point asked for.
    EXPECT_EQ(Physics2D::OverlapPoint({0.0f, 1.0f}), nullptr);
    box->SetSize({1.0f, 3.0f});
    EXPECT_EQ(Physics2D::OverlapPoint({0.0f, 1.0f}), box);
    EXPECT_NEAR(box->bounds().height, 3.0f, 1e-4f);
    // The box now covers x from 4.5 to 5.5 and keeps its height of 3, so it leaves the old point
    // and covers the one at x = 5.
    box->SetOffset({5.0f, 0.0f});
    EXPECT_EQ(Physics2D::OverlapPoint({0.0f, 1.0f}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({5.0f, 1.0f}), box);
}

TEST_F(Physics2DBody, ChildCollidersBelongToTheNearestBody) {
    Floor();
    Object* cart = Make("Cart", {0.0f, 3.0f, 0.0f});
    auto* rb = cart->AddComponent<Rigidbody2D>();
    // Keeps the cart level, so both wheels touch down together and the heights below are exact
    // sums.
    rb->SetFreezeRotation(true);
    // Wheels on child objects, scaled and offset within the body.
    Object* wheel = Make("Wheel", {1.0f, -1.0f, 0.0f}, &cart->transform());
    wheel->transform().SetLocalScale({0.5f, 0.5f, 1.0f});
    auto* circle = wheel->AddComponent<CircleCollider2D>();  // radius 0.5 scaled to 0.25
    Object* other = Make("Wheel2", {-1.0f, -1.0f, 0.0f}, &cart->transform());
    other->transform().SetLocalScale({0.5f, 0.5f, 1.0f});
    other->AddComponent<CircleCollider2D>();
    EXPECT_EQ(circle->attachedRigidbody(), rb);
    // Counts the colliders on both children, although the cart itself has none.
    EXPECT_EQ(rb->attachedColliderCount(), 2);
    h.StepSeconds(3.0);
    // The wheels rest on the floor: their centres at 0.25, the cart 1 above them.
    EXPECT_NEAR(wheel->transform().position().y, 0.25f, 0.02f);
    EXPECT_NEAR(cart->transform().position().y, 1.25f, 0.02f);
    EXPECT_NEAR(wheel->transform().position().x, 1.0f, 0.02f);
}

TEST_F(Physics2DBody, BodyAddedLaterTakesTheCollidersBelowIt) {
    Floor();
    Object* lamp = Make("Lamp", {0.0f, 3.0f, 0.0f});
    // A local position of zero puts the shade exactly at the lamp, at y = 3.
    Object* shade = Make("Shade", {0.0f, 0.0f, 0.0f}, &lamp->transform());
    auto* box = shade->AddComponent<BoxCollider2D>();
    EXPECT_EQ(box->attachedRigidbody(), nullptr) << "static while there is no body";
    h.StepSeconds(0.5);
    EXPECT_FLOAT_EQ(shade->transform().position().y, 3.0f);
    // The body arrives after the collider and on its parent, so adding a body has to search the
    // children for colliders to take over.
    auto* rb = lamp->AddComponent<Rigidbody2D>();
    EXPECT_EQ(box->attachedRigidbody(), rb);
    h.StepSeconds(2.0);
    EXPECT_NEAR(shade->transform().position().y, 0.5f, 0.02f);
    // Without its body the collider is static again, where it is.
    rb->SetEnabled(false);
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    // Going back to static must neither lose the shape nor leave a second one behind.
    EXPECT_EQ(box->shapeCount(), 1);
    // Moves the parent only; the collider on the child has to follow, both in the transform and in
    // the queries checked below.
    lamp->transform().SetPosition({0.0f, 5.0f, 0.0f});
    h.StepSeconds(1.0);
    EXPECT_FLOAT_EQ(shade->transform().position().y, 5.0f);
    EXPECT_EQ(Physics2D::OverlapPoint({0.0f, 5.0f}), box) << "the static collider followed its transform";
}

TEST_F(Physics2DBody, ReparentedColliderMovesToItsNewBody) {
    Rigidbody2D* a = DynamicBox("A", {0.0f, 0.0f, 0.0f});
    Rigidbody2D* b = DynamicBox("B", {5.0f, 0.0f, 0.0f});
    a->SetGravityScale(0.0f);
    b->SetGravityScale(0.0f);
    Object* tag = Make("Tag", {0.0f, 2.0f, 0.0f}, &a->transform());
    auto* c = tag->AddComponent<CircleCollider2D>();
    EXPECT_EQ(c->attachedRigidbody(), a);
    // The tag keeps its place in the world when its parent changes. It stays at x = 0 and then
    // moves 1 with its new body; had it kept its local position it would end at 6.
    tag->transform().SetParent(&b->transform());
    b->SetVelocity({1.0f, 0.0f});
    h.StepSeconds(1.0);
    EXPECT_EQ(c->attachedRigidbody(), b);
    // What remains is the body's own box; the tag's circle no longer counts here.
    EXPECT_EQ(a->attachedColliderCount(), 1);
    EXPECT_NEAR(tag->transform().position().x, 1.0f, 0.02f) << "moves with B";
}

// Continuous collision detection: a body that asks for it does not pass through what it meets, whatever
// moves it and whatever it meets; a body that does not ask moves the same with such a body about.
struct ContinuousScene {
    Object* Make(const std::string& name, Vector3 pos) {
        Object* o = h.engine().world().CreateObject(name);
        o->transform().SetPosition(pos);
        return o;
    }
    // A thin wall at x = 5, from y = -5 to 5; `dynamic`: a weightless body free to be pushed.
    Object* Wall(bool dynamic = false) {
        // The wall is 0.1 thick, from x = 4.95 to 5.05, far thinner than the 8 units a body at
        // speed 400 covers in one step.
        Object* o = Make("Wall", {5.0f, 0.0f, 0.0f});
        if (dynamic) o->AddComponent<Rigidbody2D>()->SetGravityScale(0.0f);
        o->AddComponent<BoxCollider2D>()->SetSize({0.1f, 10.0f});
        return o;
    }
    // A weightless body at `pos` flying at `velocity`: a small ball, or a box of `box` size.
    Rigidbody2D* Body(const std::string& name, Vector3 pos, Vector2 velocity, CollisionDetectionMode2D mode,
                      Vector2 box = {}) {
        Object* o = Make(name, pos);
        auto* rb = o->AddComponent<Rigidbody2D>();
        // A box without a width, which is the default, selects the ball.
        if (box.x > 0.0f) {
            o->AddComponent<BoxCollider2D>()->SetSize(box);
        } else {
            o->AddComponent<CircleCollider2D>()->SetRadius(0.05f);
        }
        rb->SetGravityScale(0.0f);
        rb->SetCollisionDetectionMode(mode);
        rb->SetVelocity(velocity);
        return rb;
    }

    // Public, and the scene a plain object rather than a fixture, so that one test can build
    // several scenes one after the other.
    EngineHarness h;
};

constexpr auto kContinuous = CollisionDetectionMode2D::Continuous;
constexpr auto kDiscrete = CollisionDetectionMode2D::Discrete;

// In one step of 0.02 s the ball would get from x = 0 to 8, beyond the wall, without overlapping
// it at either end. Only a check along the path can stop it.
TEST(Physics2DContinuous, StopsAFastBodyAtAThinStaticWall) {
    ContinuousScene s;
    s.Wall();
    Rigidbody2D* rb = s.Body("Bullet", {0.0f, 0.0f, 0.0f}, {400.0f, 0.0f}, kContinuous);
    s.h.StepSeconds(0.5);
    EXPECT_LT(rb->transform().position().x, 5.0f) << "did not tunnel through the wall";
}

TEST(Physics2DContinuous, StopsAFastBodyAtAThinDynamicBody) {
    ContinuousScene s;
    Object* wall = s.Wall(true);
    Rigidbody2D* rb = s.Body("Bullet", {0.0f, 0.0f, 0.0f}, {400.0f, 0.0f}, kContinuous);
    s.h.StepSeconds(0.1);
    // The wall may be driven along by the hit, so the ball is compared with where the wall is now
    // and not with x = 5.
    EXPECT_LT(rb->transform().position().x, wall->transform().position().x) << "still on its side of the wall";
}

// Each ball covers 300 * 0.02 = 6 units per step, exactly the distance between them. Without a
// check along the path they would swap places in the first step and end up in the wrong order.
TEST(Physics2DContinuous, TwoFastBodiesMeetHeadOn) {
    ContinuousScene s;
    Rigidbody2D* a = s.Body("A", {-3.0f, 0.0f, 0.0f}, {300.0f, 0.0f}, kContinuous);
    Rigidbody2D* b = s.Body("B", {3.0f, 0.0f, 0.0f}, {-300.0f, 0.0f}, kContinuous);
    s.h.StepSeconds(0.1);
    EXPECT_LT(a->transform().position().x, b->transform().position().x) << "they did not pass through each other";
}

TEST(Physics2DContinuous, ABodySlidingOnTheFloorKeepsItsSpeed) {
    ContinuousScene s;
    auto* floor = s.Make("Floor", {0.0f, -0.5f, 0.0f})->AddComponent<BoxCollider2D>();
    floor->SetSize({20.0f, 1.0f});
    floor->SetFriction(0.0f);
    // The sled starts in contact with the floor, half its height of 0.5 above it. A continuous
    // check that took this lasting contact for a hit in its path would hold the sled back.
    Rigidbody2D* rb = s.Body("Sled", {0.0f, 0.25f, 0.0f}, {3.0f, 0.0f}, kContinuous, {1.0f, 0.5f});
    // Replaces the weightlessness set by Body, so that the sled is pressed onto the floor while it
    // slides.
    rb->SetGravityScale(1.0f);
    rb->GetComponent<BoxCollider2D>()->SetFriction(0.0f);
    s.h.StepSeconds(1.0);
    EXPECT_NEAR(rb->transform().position().x, 3.0f, 0.1f);
    EXPECT_NEAR(rb->transform().position().y, 0.25f, 0.05f) << "rests on the floor";
}

TEST(Physics2DContinuous, ADiscreteBodyMovesAsIfNoContinuousBodyWereAbout) {
    // A discrete ball fast enough to pass the thin wall within a step; once alone, once with a continuous
    // body moving far away.
    auto run = [](bool withContinuousBody) {
        // A new scene for each run leaves the extra body as the sole difference between the two
        // results.
        ContinuousScene s;
        s.Wall();
        Rigidbody2D* ball = s.Body("Ball", {0.0f, 0.0f, 0.0f}, {400.0f, 0.0f}, kDiscrete);
        // Its lower side starts at y = 2.5 and moves upwards, so it stays clear of the ball, which
        // flies along y = 0.
        if (withContinuousBody) s.Body("Other", {-5.0f, 3.0f, 0.0f}, {0.0f, 1.0f}, kContinuous, {1.0f, 1.0f});
        s.h.StepSeconds(0.1);
        return ball->transform().position().x;
    };
    const float alone = run(false);
    // Makes sure the ball really jumped the wall, since two balls stopped by it would agree as
    // well.
    EXPECT_GT(alone, 5.0f) << "a discrete body passes a wall thinner than its step";
    EXPECT_FLOAT_EQ(run(true), alone);
}

TEST(Physics2DTeardown, EngineTornDownWithBodiesInTheWorld) {
    // Held by a pointer so the test itself chooses when the engine goes, while bodies and
    // colliders are still in it.
    auto h = std::make_unique<EngineHarness>();
    Object* o = h->engine().world().CreateObject("Left");
    o->AddComponent<Rigidbody2D>();
    o->AddComponent<CircleCollider2D>();
    Object* child = h->engine().world().CreateObject("Child", &o->transform());
    child->AddComponent<BoxCollider2D>();
    h->Step(3);
    EXPECT_EQ(PhysicsModule::Of(h->engine()).world2D().bodyCount(), 1u);
    // The circle on the object and the box on its child, both under the one body.
    EXPECT_EQ(PhysicsModule::Of(h->engine()).world2D().colliderCount(), 2u);
    h.reset();  // objects go first, then the physics they were in
    // The test passes if the teardown gets here without crashing.
    SUCCEED();
}

}  // namespace
