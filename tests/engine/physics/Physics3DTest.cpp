// The 3D world: bodies on runtime meshes, callbacks, rays and overlaps with layer masks.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ICollisionHandler.h"
#include "engine/physics/ITriggerHandler.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Physics3DWorld.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/view/Camera.h"
#include "support/EngineHarness.h"
#include "support/LogCapture.h"

namespace {

using namespace engine;
using testing_support::EngineHarness;
using testing_support::LogCapture;

// A flat grid of unit squares on y = 0 over x, z in [-n, n), leaving out the squares `hole` says.
template <class Hole>
MeshData Grid(int n, Hole hole) {
    MeshData m;
    // Corners run to n inclusive, one more per side than squares: n = 6 gives 13 by 13 = 169
    // vertices for 12 by 12 squares. Corners inside a hole stay in the list unused, so the index
    // arithmetic below holds whatever is left out.
    for (int z = -n; z <= n; ++z) {
        for (int x = -n; x <= n; ++x)
            m.vertices.push_back({static_cast<float>(x), 0.0f, static_cast<float>(z)});
    }
    // Vertices lie row after row in z, so adding `row` to an index moves one unit in z. With n = 1
    // the row is 3, and the square x = 1, z = 0 has the corners 1, 2, 4 and 5.
    const int row = 2 * n + 1;
    for (int z = 0; z < 2 * n; ++z) {
        for (int x = 0; x < 2 * n; ++x) {
            // The loop counts squares from 0, but `hole` is asked in world units, by the corner
            // with the lowest x and z; that corner runs from -n to n - 1.
            if (hole(x - n, z - n)) continue;
            const int a = z * row + x, b = a + 1, c = a + row, d = c + 1;
            // Both triangles are wound so that the cross product of their edges points to +y, the
            // side the balls lie on and the rays come from.
            m.triangles.insert(m.triangles.end(), {a, c, b, b, c, d});
        }
    }
    return m;
}

// Writes the enters and exits it hears as "Kind:otherObject" and counts the stays; `react` hears every
// callback by kind.
class Recorder3D : public Component, public ICollisionHandler, public ITriggerHandler {
public:
    // Kept in the order heard, across collisions and triggers, so one comparison checks both which
    // events came and their sequence.
    std::vector<std::string> log;
    int stays = 0;
    // Set by enters alone; stays and exits leave it as it was.
    Collision last;
    // May be left empty. It runs inside the physics callback, so what it does to colliders or
    // bodies happens in the middle of event delivery.
    std::function<void(const std::string&)> react;

    void OnCollisionEnter(const Collision& c) override {
        // Stored before Note runs `react`, so a reaction already sees the new contact.
        last = c;
        Note("CollisionEnter", *c.collider);
    }
    void OnCollisionStay(const Collision&) override { Stay("CollisionStay"); }
    void OnCollisionExit(const Collision& c) override { Note("CollisionExit", *c.collider); }
    void OnTriggerEnter(Collider& other) override { Note("TriggerEnter", other); }
    void OnTriggerStay(Collider&) override { Stay("TriggerStay"); }
    void OnTriggerExit(Collider& other) override { Note("TriggerExit", other); }

private:
    void Note(const std::string& kind, Collider& other) {
        // The entry goes in before `react` runs, so an event stays on record even when the
        // reaction takes the collider out. The name is that of the other collider's object, not of
        // the body it belongs to.
        log.push_back(kind + ":" + other.gameObject().name());
        if (react) react(kind);
    }
    // Stays are only counted, because their number depends on how many steps the contact lasts,
    // which would make the log awkward to compare.
    void Stay(const std::string& kind) {
        ++stays;
        if (react) react(kind);
    }
};

// Shared scene helpers. Objects are made straight in the harness's world and active, so the order
// of the helper calls is the order in which things join it; the self-removal tests depend on that.
class Physics3D : public ::testing::Test {
protected:
    World& world() { return h.engine().world(); }
    Object* Make(const std::string& name, Vector3 pos) {
        Object* o = world().CreateObject(name);
        o->transform().SetPosition(pos);
        return o;
    }
    // Gives a dynamic body with a sphere on the same object. With the default radius it rests with
    // its centre 0.5 above a surface, the height many of the checks below look for.
    Rigidbody* Ball(const std::string& name, Vector3 pos, float radius = 0.5f) {
        Object* o = Make(name, pos);
        auto* rb = o->AddComponent<Rigidbody>();
        o->AddComponent<SphereCollider>()->SetRadius(radius);
        return rb;
    }
    // Sorts the names so that a check doesn't depend on the order a query returns. Duplicates are
    // kept: a collider reported twice would show up as a mismatch.
    static std::vector<std::string> Names(const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        for (auto* c : cs) out.push_back(c->gameObject().name());
        std::sort(out.begin(), out.end());
        return out;
    }

    // GoogleTest builds a new fixture object for each test, so each one gets a harness of its own.
    EngineHarness h;
};

TEST_F(Physics3D, SphereRollsOnARuntimeMeshAndFallsThroughTheHoleCutLater) {
    Object* ground = Make("Sand", {0.0f, 0.0f, 0.0f});
    auto* mesh = ground->AddComponent<MeshCollider>();
    ASSERT_TRUE(mesh->SetMesh(Grid(6, [](int, int) { return false; })));
    // The centre starts one radius above the mesh, so the ball is in contact without a drop. z =
    // 0.5 keeps it on the middle of a row of squares, away from the grid lines along x.
    Rigidbody* ball = Ball("Ball", {-4.0f, 0.5f, 0.5f});
    ball->SetVelocity({2.0f, 0.0f, 0.0f});
    h.StepSeconds(1.0);
    Vector3 p = ball->transform().position();
    EXPECT_NEAR(p.y, 0.5f, 0.05f) << "rolling on the mesh";
    // At about 2 units a second the ball goes from -4 to around -2 in the first second; the wide
    // bounds leave room for friction and still prove that it moved and hasn't reached the later
    // hole.
    EXPECT_GT(p.x, -3.0f);
    EXPECT_LT(p.x, 0.0f);

    // A bad mesh is refused and the old one stays.
    MeshData bad = Grid(1, [](int, int) { return false; });
    // Grid(1) has 9 vertices, so 999 is out of range. Two valid indices follow to complete the
    // triangle, which leaves the range as the only thing wrong with the mesh.
    bad.triangles.push_back(999);
    bad.triangles.push_back(0);
    bad.triangles.push_back(1);
    EXPECT_FALSE(mesh->SetMesh(bad));
    // 12 by 12 squares of two triangles are 288; the refused mesh would have shown 9.
    EXPECT_EQ(mesh->sharedMesh().triangleCount(), 288);

    // The player cuts a hole across the ball's path.
    ASSERT_TRUE(mesh->SetMesh(Grid(6, [](int x, int z) { return x >= 0 && x < 3 && z >= -2 && z < 2; })));
    // From about x = -2 the ball needs roughly a second to reach the hole at 0 to 3, which leaves
    // the rest of the time for the fall.
    h.StepSeconds(3.0);
    p = ball->transform().position();
    EXPECT_LT(p.y, -2.0f) << "fell through the hole, x = " << p.x;
}

TEST_F(Physics3D, RestingBodyWakesWhenTheMeshUnderItIsCut) {
    Object* ground = Make("Sand", {0.0f, 0.0f, 0.0f});
    auto* mesh = ground->AddComponent<MeshCollider>();
    mesh->SetMesh(Grid(3, [](int, int) { return false; }));
    Rigidbody* ball = Ball("Ball", {0.5f, 0.5f, 0.5f});
    // A long rest comes first, so that the cut meets a ball that has settled rather than one still
    // moving.
    h.StepSeconds(4.0);
    ASSERT_NEAR(ball->transform().position().y, 0.5f, 0.05f);
    // Removes the single square from 0 to 1 in x and z, centred under the ball. Nothing is called
    // on the ball itself, so replacing the mesh has to be enough to set it moving.
    mesh->SetMesh(Grid(3, [](int x, int z) { return x == 0 && z == 0; }));
    h.StepSeconds(2.0);
    EXPECT_LT(ball->transform().position().y, -1.0f);
}

TEST_F(Physics3D, CollisionAndTriggerCallbacks) {
    Object* floor = Make("Floor", {0.0f, -0.5f, 0.0f});
    // The size is the full extent: 1 high around y = -0.5 puts the floor's top at y = 0, the level
    // that the resting heights are measured from.
    floor->AddComponent<BoxCollider>()->SetSize({10.0f, 1.0f, 10.0f});
    auto* floorRec = floor->AddComponent<Recorder3D>();
    Object* zone = Make("Zone", {0.0f, 2.0f, 0.0f});
    auto* trig = zone->AddComponent<BoxCollider>();
    // The zone spans y = 1.75 to 2.25. A ball of radius 0.5 falling from 4 enters with its centre
    // near 2.75 and is out near 1.25, before it lands at 0.5, so the exit precedes the collision.
    trig->SetSize({3.0f, 0.5f, 3.0f});
    trig->SetIsTrigger(true);
    auto* zoneRec = zone->AddComponent<Recorder3D>();
    Ball("Ball", {0.0f, 4.0f, 0.0f});
    auto* ballRec = world().Find("Ball")->AddComponent<Recorder3D>();
    h.StepSeconds(2.0);
    EXPECT_EQ(ballRec->log,
              (std::vector<std::string>{"TriggerEnter:Zone", "TriggerExit:Zone", "CollisionEnter:Floor"}));
    // The zone has no Rigidbody; the one on the ball is enough for both sides to hear the trigger.
    EXPECT_EQ(zoneRec->log, (std::vector<std::string>{"TriggerEnter:Ball", "TriggerExit:Ball"}));
    EXPECT_EQ(floorRec->log, (std::vector<std::string>{"CollisionEnter:Ball"}));
    // An assert, because the next line indexes the first contact.
    ASSERT_GE(ballRec->last.contactCount(), 1);
    EXPECT_NEAR(ballRec->last.contacts[0].normal.y, 1.0f, 0.01f) << "from the floor towards the ball";
    EXPECT_NEAR(world().Find("Ball")->transform().position().y, 0.5f, 0.05f);
    // Taken out while touching: the floor hears the ball leave.
    world().Find("Ball")->SetActive(false);
    // No step runs in between, so the Exit has to be delivered within SetActive itself.
    EXPECT_EQ(floorRec->log.back(), "CollisionExit:Ball");
}

TEST_F(Physics3D, TriggerOnABodyRidesWithIt) {
    Object* marker = Make("Marker", {0.0f, -3.0f, 0.0f});
    // The plate is 0.2 thick around y = -3, so its top is at -2.9.
    marker->AddComponent<BoxCollider>()->SetSize({4.0f, 0.2f, 4.0f});
    auto* markerRec = marker->AddComponent<Recorder3D>();
    Rigidbody* ball = Ball("Ball", {0.0f, 2.0f, 0.0f});
    Object* sensor = world().CreateObject("Sensor", &ball->transform());
    sensor->transform().SetLocalPosition({0.0f, -1.0f, 0.0f});
    auto* trig = sensor->AddComponent<SphereCollider>();
    trig->SetIsTrigger(true);
    // The sensor has no Rigidbody of its own and belongs to the nearest one above it. That is why
    // the recorder on the ball, not on the sensor, hears what the sensor touches.
    EXPECT_EQ(trig->attachedRigidbody(), ball);
    auto* ballRec = ball->gameObject().AddComponent<Recorder3D>();
    // The sensor hangs 1 below the ball: it reaches the marker while the ball is still 1.5 above it
    // (found at the start of a step, heard after it: the ball falls about 0.2 a step by then).
    while (ballRec->log.empty() && h.engine().time().time < 3.0) h.Step();
    ASSERT_EQ(ballRec->log, (std::vector<std::string>{"TriggerEnter:Marker"}));
    // Plate centre, half its thickness, the sensor's offset below the ball and the sensor's radius
    // add up to -1.4, the ball height at which the sensor first touches the plate.
    const float reach = -3.0f + 0.1f + 1.0f + 0.5f;
    EXPECT_LT(ball->transform().position().y, reach);
    // The slack covers about two steps of fall: one until the overlap is found and one until it is
    // heard.
    EXPECT_GT(ball->transform().position().y, reach - 0.45f);
    // The marker is told of the sensor, the collider that touched it, though the event reached the
    // ball through its body.
    EXPECT_EQ(markerRec->log, (std::vector<std::string>{"TriggerEnter:Sensor"}));
    h.StepSeconds(1.0);
    // The ball lands at y = -2.4 with the sensor's centre at -3.4, only 0.3 below the plate's
    // underside and so still overlapping it. No TriggerExit comes after the landing.
    EXPECT_EQ(ballRec->log.back(), "CollisionEnter:Marker") << "the ball itself lands";
    EXPECT_NEAR(ball->transform().position().y, -3.0f + 0.1f + 0.5f, 0.05f);
}

TEST_F(Physics3D, KinematicBodyIsMovedByCodeAndPushes) {
    Object* floor = Make("Floor", {0.0f, -0.5f, 0.0f});
    floor->AddComponent<BoxCollider>()->SetSize({20.0f, 1.0f, 20.0f});
    Object* paddle = Make("Paddle", {-3.0f, 0.5f, 0.0f});
    auto* kin = paddle->AddComponent<Rigidbody>();
    kin->SetIsKinematic(true);
    paddle->AddComponent<BoxCollider>();
    Rigidbody* ball = Ball("Ball", {0.0f, 0.5f, 0.0f});
    h.StepSeconds(0.5);
    EXPECT_NEAR(paddle->transform().position().y, 0.5f, 1e-4f) << "kinematic bodies do not fall";
    for (int i = 0; i < 60; ++i) {
        // Each target starts from the position the last Simulate left in the transform, so one
        // Simulate has to follow each move. Steps that fell short would add up and fail the check
        // below: 60 times 0.05 is exactly the 3 units from -3 to 0.
        kin->MovePosition(paddle->transform().position() + Vector3{0.05f, 0.0f, 0.0f});
        PhysicsModule::Of(h.engine()).Simulate(0.02f);
    }
    EXPECT_NEAR(paddle->transform().position().x, 0.0f, 1e-3f);
    // With the paddle's centre at 0 its front face is at 0.5, so a ball of radius 0.5 has to be at
    // 1.0 or beyond; 0.9 allows for a little penetration.
    EXPECT_GT(ball->transform().position().x, 0.9f) << "pushed away";
}

TEST_F(Physics3D, LayersThatIgnoreEachOtherDoNotTouch) {
    constexpr int kGhost = 9;
    Object* floor = Make("Floor", {0.0f, -0.5f, 0.0f});
    floor->AddComponent<BoxCollider>()->SetSize({10.0f, 1.0f, 10.0f});
    auto* floorRec = floor->AddComponent<Recorder3D>();
    Rigidbody* ghost = Ball("Ghost", {-2.0f, 1.0f, 0.0f});
    // The layer changes after the collider was added, so the existing collider has to follow its
    // object's new layer.
    ghost->gameObject().SetLayer(kGhost);
    Rigidbody* ball = Ball("Ball", {2.0f, 1.0f, 0.0f});
    Physics::IgnoreLayerCollision(kGhost, LayerMask::kDefault);
    // Asked in the reverse order of the call above: the setting belongs to the pair, not to a
    // direction.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(LayerMask::kDefault, kGhost));
    // Only the named pair is ignored; ghosts still collide with one another.
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(kGhost, kGhost));
    {
        LogCapture log;
        // kLayerCount is one past the last valid layer, so this is the smallest bad argument at
        // the upper end.
        Physics::IgnoreLayerCollision(kGhost, LayerMask::kLayerCount);
        EXPECT_EQ(log.Messages(LogType::Error),
                  (std::vector<std::string>{"IgnoreLayerCollision: layers must be 0..31"}));
    }
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(kGhost, kGhost)) << "a bad pair changes nothing";
    h.StepSeconds(1.5);
    EXPECT_LT(ghost->transform().position().y, -1.0f) << "fell through the floor";
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f);
    // The ghost passed through the same floor and left no event at all.
    EXPECT_EQ(floorRec->log, (std::vector<std::string>{"CollisionEnter:Ball"}));
}

class Physics3DQueries : public Physics3D {
protected:
    // Three unit cubes in a row along x, filling 1.5 to 2.5, 3.5 to 4.5 and 5.5 to 6.5. The middle
    // one is on layer 8, the others on layer 0. No step runs before the queries in the tests built
    // on this, so they also check that new colliders can be found at once.
    void SetUp() override {
        for (auto [name, x, layer] : {std::tuple{"Near", 2.0f, 0}, {"Middle", 4.0f, 8}, {"Far", 6.0f, 0}}) {
            Object* o = Make(name, {x, 0.0f, 0.0f});
            o->SetLayer(layer);
            o->AddComponent<BoxCollider>();
        }
    }
};

TEST_F(Physics3DQueries, RaycastHonoursLayerMasks) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 100.0f, LayerMask::kEverything));
    EXPECT_EQ(hit.collider->gameObject().name(), "Near");
    // The ray stops at the near face of the cube centred on x = 2, half a unit before its centre.
    EXPECT_NEAR(hit.distance, 1.5f, 0.05f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
    // The mask has only bit 8 set, so the ray goes through Near without stopping.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 100.0f, 1 << 8));
    EXPECT_EQ(hit.collider->gameObject().name(), "Middle");
    world().Find("Near")->GetComponent<BoxCollider>()->SetEnabled(false);
    // Mask 1 is layer 0 alone. Near is disabled and Middle is on layer 8, which leaves Far.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 100.0f, 1));
    EXPECT_EQ(hit.collider->gameObject().name(), "Far");
    // Far's face is at 5.5, beyond the length of 5, so this ray falls short.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 5.0f, 1));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {-1, 0, 0}, hit, 100.0f, LayerMask::kEverything));
    // Near is still disabled, so two of the three cubes are left on the ray.
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 100.0f, LayerMask::kEverything).size(), 2u);
}

// One box query against the row of cubes. `expected` has to be in alphabetical order, since it is
// compared with the sorted result of Names.
struct Overlap3DCase {
    std::string name;
    Vector3 center, halfExtents;
    float turn;  // degrees about y
    int mask;
    std::vector<std::string> expected;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const Overlap3DCase& c, std::ostream* os) {
    *os << c.name;
}

class Physics3DOverlap : public Physics3DQueries, public ::testing::WithParamInterface<Overlap3DCase> {};

TEST_P(Physics3DOverlap, CountsTheCollidersInTheBox) {
    const Overlap3DCase& oc = GetParam();
    EXPECT_EQ(
        Names(Physics::OverlapBox(oc.center, oc.halfExtents, Quaternion::Euler(0, oc.turn, 0), oc.mask)),
        oc.expected);
}

// The first three boxes span x = 1 to 7 and differ only in the mask. Gap reaches from 2.6 to 3.4,
// inside the free space from 2.5 to 3.5. Turned by 45 degrees, the same box reaches 0.4 * 1.414 =
// 0.57 each way, from 2.43 to 3.57, and so cuts both neighbours; this shows that the rotation is
// used.
INSTANTIATE_TEST_SUITE_P(
    Boxes, Physics3DOverlap,
    ::testing::Values(
        Overlap3DCase{
            "AllThree", {4, 0, 0}, {3, 0.5f, 0.5f}, 0, LayerMask::kEverything, {"Far", "Middle", "Near"}},
        Overlap3DCase{"DefaultLayer", {4, 0, 0}, {3, 0.5f, 0.5f}, 0, 1, {"Far", "Near"}},
        Overlap3DCase{"PropsLayer", {4, 0, 0}, {3, 0.5f, 0.5f}, 0, 1 << 8, {"Middle"}},
        Overlap3DCase{"Gap", {3, 0, 0}, {0.4f, 0.4f, 0.4f}, 0, LayerMask::kEverything, {}},
        Overlap3DCase{
            "GapTurned", {3, 0, 0}, {0.4f, 0.4f, 0.4f}, 45, LayerMask::kEverything, {"Middle", "Near"}},
        Overlap3DCase{"Behind", {-3, 0, 0}, {1, 1, 1}, 0, LayerMask::kEverything, {}}),
    [](const auto& tc) { return tc.param.name; });

TEST_F(Physics3DQueries, OverlapFindsDynamicBodiesAndMeshes) {
    Ball("Ball", {0.0f, 5.0f, 0.0f})->SetUseGravity(false);
    Object* sand = Make("Sand", {0.0f, -3.0f, 0.0f});
    sand->AddComponent<MeshCollider>()->SetMesh(Grid(2, [](int, int) { return false; }));
    EXPECT_EQ(Names(Physics::OverlapBox({0, 5, 0}, {1, 1, 1})), (std::vector<std::string>{"Ball"}));
    // The mesh is a flat sheet without volume, so the small box is centred on its plane to
    // straddle it.
    EXPECT_EQ(Names(Physics::OverlapBox({0.5f, -3, 0.5f}, {0.2f, 0.2f, 0.2f})),
              (std::vector<std::string>{"Sand"}));
    // The sphere ends at x = 2.6, well short of Middle's face at 3.5.
    EXPECT_EQ(Names(Physics::OverlapSphere({2, 0, 0}, 0.6f)), (std::vector<std::string>{"Near"}));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Ball");
    EXPECT_NEAR(hit.point.y, 5.5f, 0.02f);
    // 0.5 off in both x and z is 0.71 from the ball's axis, more than its radius of 0.5, so the
    // ray misses it and goes on to the sheet.
    ASSERT_TRUE(Physics::Raycast({0.5f, 10, 0.5f}, {0, -1, 0}, hit)) << "past the ball";
    EXPECT_EQ(hit.collider->gameObject().name(), "Sand");
    EXPECT_NEAR(hit.point.y, -3.0f, 0.02f);
}

// A collider that takes itself out from a callback of its own contact hears no more; the other side
// hears Exit only after an Enter, whichever of the two joined the world first (and so is called first).
struct SelfRemoval3DCase {
    std::string name;
    bool ballFirst;
    bool trigger;
};
void PrintTo(const SelfRemoval3DCase& c, std::ostream* os) {
    *os << c.name;
}

class Physics3DSelfRemoval : public Physics3D, public ::testing::WithParamInterface<SelfRemoval3DCase> {};

TEST_P(Physics3DSelfRemoval, LeavingSideHearsNoMoreAndTheOtherNoExitWithoutEnter) {
    const SelfRemoval3DCase& sc = GetParam();
    // A lambda, so that the same floor can be made before or after the ball; nothing but that
    // order differs between the two cases.
    auto floor = [&] {
        auto* box = Make("Floor", {0.0f, -0.5f, 0.0f})->AddComponent<BoxCollider>();
        box->SetSize({10.0f, 1.0f, 10.0f});
        box->SetIsTrigger(sc.trigger);
    };
    if (!sc.ballFirst) floor();
    Rigidbody* ball = Ball("Ball", {0.0f, 2.0f, 0.0f});
    if (sc.ballFirst) floor();
    const std::string kind = sc.trigger ? "Trigger" : "Collision";
    auto* sphere = ball->gameObject().GetComponent<SphereCollider>();
    auto* ballRec = ball->gameObject().AddComponent<Recorder3D>();
    // The recorders are added in the same sequence in each case, which leaves the order of the two
    // colliders as the only difference.
    auto* floorRec = world().Find("Floor")->AddComponent<Recorder3D>();
    ballRec->react = [&](const std::string& heard) {
        // Switches the collider off while its own Enter is still being delivered; the body stays
        // enabled and keeps falling.
        if (heard == kind + "Enter") sphere->SetEnabled(false);
    };
    h.StepSeconds(1.5);

    EXPECT_EQ(ballRec->log, (std::vector<std::string>{kind + "Enter:Floor"}));
    // Neither the step of the Enter nor a later one may report a Stay for the removed collider.
    EXPECT_EQ(ballRec->stays, 0);
    // With the floor first, it has already heard Enter when the ball leaves, so it is owed an
    // Exit. With the ball first, the pair is gone before the floor's turn: it hears no Enter and
    // therefore no Exit.
    const std::vector<std::string> floorHeard =
        sc.ballFirst ? std::vector<std::string>{}
                     : std::vector<std::string>{kind + "Enter:Ball", kind + "Exit:Ball"};
    EXPECT_EQ(floorRec->log, floorHeard);
    EXPECT_LT(ball->transform().position().y, -1.0f) << "nothing holds the ball now";
    // The pair must not linger in the world's bookkeeping after one side has left.
    EXPECT_EQ(PhysicsModule::Of(h.engine()).world3D().touchingPairCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Orders, Physics3DSelfRemoval,
                         ::testing::Values(SelfRemoval3DCase{"FloorFirst", false, false},
                                           SelfRemoval3DCase{"BallFirst", true, false},
                                           SelfRemoval3DCase{"FloorFirstTrigger", false, true},
                                           SelfRemoval3DCase{"BallFirstTrigger", true, true}),
                         [](const auto& tc) { return tc.param.name; });

// A body switched off and on again before the next step takes its colliders back and keeps its place
// and its contacts: no Exit, no second Enter.
struct Reenable3DCase {
    std::string name;
    bool fromItsCallback;
};
void PrintTo(const Reenable3DCase& c, std::ostream* os) {
    *os << c.name;
}

class Physics3DReenable : public Physics3D, public ::testing::WithParamInterface<Reenable3DCase> {};

TEST_P(Physics3DReenable, BodyKeepsItsCollidersPlaceAndContacts) {
    Object* floor = Make("Floor", {0.0f, -0.5f, 0.0f});
    floor->AddComponent<BoxCollider>()->SetSize({10.0f, 1.0f, 10.0f});
    auto* floorRec = floor->AddComponent<Recorder3D>();
    Rigidbody* ball = Ball("Ball", {0.0f, 0.5f, 0.0f});  // resting on the floor
    Object* child = world().CreateObject("Bump", &ball->transform());
    // Sits on top of the ball, its centre at y = 1.0, so it rides along without touching the
    // floor.
    child->transform().SetLocalPosition({0.0f, 0.5f, 0.0f});
    auto* bump = child->AddComponent<SphereCollider>();
    bump->SetRadius(0.2f);
    auto* ballRec = ball->gameObject().AddComponent<Recorder3D>();
    h.StepSeconds(0.5);
    ASSERT_EQ(ballRec->log, (std::vector<std::string>{"CollisionEnter:Floor"}));
    ASSERT_EQ(bump->attachedRigidbody(), ball);
    int toggles = 0;
    auto toggle = [&] {
        ++toggles;
        ball->SetEnabled(false);
        // Checked between the two calls: the child collider has to let go of the body at once, not
        // at the next step.
        EXPECT_EQ(bump->attachedRigidbody(), nullptr) << "static while its body is off";
        ball->SetEnabled(true);
    };
    if (GetParam().fromItsCallback) {
        ballRec->react = [&](const std::string& heard) {
            // Stay comes again with each step of contact, so the count limits the toggle to one.
            if (heard == "CollisionStay" && toggles == 0) toggle();
        };
    } else {
        toggle();
    }
    h.StepSeconds(0.5);

    // In the callback case this also proves that a Stay was heard and the toggle really ran.
    EXPECT_EQ(toggles, 1);
    EXPECT_EQ(bump->attachedRigidbody(), ball);
    // The ball's own sphere and the bump, each taken back once.
    EXPECT_EQ(ball->attachedColliders().size(), 2u);
    // The floor has no Rigidbody, so the ball is the only body; 2 would mean that enabling it
    // again had added it twice.
    EXPECT_EQ(PhysicsModule::Of(h.engine()).world3D().bodyCount(), 1u);
    EXPECT_EQ(ballRec->log, (std::vector<std::string>{"CollisionEnter:Floor"}));
    EXPECT_EQ(floorRec->log, (std::vector<std::string>{"CollisionEnter:Ball"}));
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f);
    EXPECT_NEAR(child->transform().position().y, 1.0f, 0.05f) << "the child rides on the body";
    // With the floor gone, a ball that had stayed static after the toggle would hang at 0.5.
    floor->SetActive(false);
    h.StepSeconds(0.5);
    EXPECT_LT(ball->transform().position().y, -0.3f) << "still a dynamic body of its own";
}

INSTANTIATE_TEST_SUITE_P(Moments, Physics3DReenable,
                         ::testing::Values(Reenable3DCase{"BetweenSteps", false},
                                           Reenable3DCase{"FromItsCallback", true}),
                         [](const auto& tc) { return tc.param.name; });

// Owns its harness through a pointer instead of using the fixture, so that the engine can be
// destroyed inside the test body while a body, its collider and a child trigger are still in the
// world.
TEST(Physics3DTeardown, EngineTornDownWithBodiesInTheWorld) {
    auto h = std::make_unique<EngineHarness>();
    Object* o = h->engine().world().CreateObject("Left");
    o->AddComponent<Rigidbody>();
    o->AddComponent<SphereCollider>();
    Object* child = h->engine().world().CreateObject("Child", &o->transform());
    child->AddComponent<BoxCollider>()->SetIsTrigger(true);
    h->Step(3);
    EXPECT_EQ(PhysicsModule::Of(h->engine()).world3D().colliderCount(), 2u);
    // Getting past this line is the check: a crash during the teardown would end the run here.
    h.reset();
    SUCCEED();
}

}  // namespace
