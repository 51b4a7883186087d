// 2D queries: rays and overlaps, with layer masks, disabled colliders and triggers.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "support/EngineHarness.h"

namespace {

using namespace engine;
using testing_support::EngineHarness;

// A layer number, not a mask: queries take 1 << kProps.
constexpr int kProps = 8;

class Physics2DQueries : public ::testing::Test {
protected:
    // Three crates in a row to the right of the origin; the middle one on the props layer.
    void SetUp() override {
        // Crates have the default size of 1, so their faces lie at x = 1.5 to 2.5, 3.5 to 4.5 and
        // 5.5 to 6.5, with gaps of 1 around x = 3 and x = 5. The distances in the tests below come
        // from these numbers.
        crates = {Crate("Near", 2.0f, LayerMask::kDefault), Crate("Middle", 4.0f, kProps),
                  Crate("Far", 6.0f, LayerMask::kDefault)};
    }
    // Without a body the crate is a static collider. No test in this suite steps the engine, so
    // queries have to see colliders just as they were set up.
    BoxCollider2D* Crate(const std::string& name, float x, int layer) {
        Object* o = h.engine().world().CreateObject(name);
        o->transform().SetPosition({x, 0.0f, 0.0f});
        o->SetLayer(layer);
        return o->AddComponent<BoxCollider2D>();
    }
    static std::vector<std::string> Names(const std::vector<Collider2D*>& cs) {
        std::vector<std::string> out;
        for (auto* c : cs) out.push_back(c->gameObject().name());
        // Sorted because the order of an overlap result is not what is tested. Expected lists
        // therefore have to be alphabetical: Far, Middle, Near.
        std::sort(out.begin(), out.end());
        return out;
    }

    EngineHarness h;
    // Near, Middle and Far in this order; the tests rely on the index.
    std::vector<BoxCollider2D*> crates;
};

struct RayCase {
    std::string name;
    // One bit per layer, so a single layer n is written 1 << n.
    int mask;
    std::vector<std::string> disabled;
    float distance;
    std::string expected;  // empty: no hit
    // The ray starts at the origin and runs along x, so this is also the x of the hit point. Not
    // read when no hit is expected.
    float hitDistance;
};
void PrintTo(const RayCase& c, std::ostream* os) {
    *os << c.name;
}

class Physics2DRay : public Physics2DQueries, public ::testing::WithParamInterface<RayCase> {};

TEST_P(Physics2DRay, HonoursLayersAndSkipsDisabledColliders) {
    const RayCase& rc = GetParam();
    // Runs before the ray is cast; the names must be those given in SetUp, as the result of Find
    // is used unchecked.
    for (const auto& n : rc.disabled)
        h.engine().world().Find(n)->GetComponent<BoxCollider2D>()->SetEnabled(false);
    RaycastHit2D hit = Physics2D::Raycast({0.0f, 0.0f}, {1.0f, 0.0f}, rc.distance, rc.mask);
    if (rc.expected.empty()) {
        // The collider is read only if the check fails, which means there was a hit to name.
        EXPECT_FALSE(hit) << "hit " << hit.collider->gameObject().name();
        return;
    }
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject().name(), rc.expected);
    EXPECT_NEAR(hit.distance, rc.hitDistance, 1e-3f);
    EXPECT_NEAR(hit.point.x, rc.hitDistance, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);
    // The fraction is the share of the ray's length used up: 1.5 of 100 gives 0.015.
    EXPECT_NEAR(hit.fraction, rc.hitDistance / rc.distance, 1e-4f);
}

// Mask and disabling work together: with the default layer only and Near switched off, Middle is
// masked out and the ray goes on to Far at 5.5. TooShort ends at 1.4, just 0.1 before Near's face.
INSTANTIATE_TEST_SUITE_P(
    Cases, Physics2DRay,
    ::testing::Values(
        RayCase{"Everything", LayerMask::kEverything, {}, 100.0f, "Near", 1.5f},
        RayCase{"PropsOnly", 1 << kProps, {}, 100.0f, "Middle", 3.5f},
        RayCase{"DefaultOnly", 1 << LayerMask::kDefault, {}, 100.0f, "Near", 1.5f},
        RayCase{"NearDisabled", LayerMask::kEverything, {"Near"}, 100.0f, "Middle", 3.5f},
        RayCase{"DefaultWithNearDisabled", 1 << LayerMask::kDefault, {"Near"}, 100.0f, "Far", 5.5f},
        RayCase{"AllDisabled", LayerMask::kEverything, {"Near", "Middle", "Far"}, 100.0f, "", 0.0f},
        RayCase{"TooShort", LayerMask::kEverything, {}, 1.4f, "", 0.0f},
        RayCase{"NoLayers", LayerMask::kNothing, {}, 100.0f, "", 0.0f}),
    [](const auto& tc) { return tc.param.name; });

TEST_F(Physics2DQueries, RaycastAllListsEveryHitNearestFirst) {
    // The direction has length 2 on purpose. Far is still reported at 5.5, so distances are in
    // world units and not in multiples of the direction.
    auto hits = Physics2D::RaycastAll({0.0f, 0.0f}, {2.0f, 0.0f}, 10.0f, LayerMask::kEverything);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider, crates[0]);
    EXPECT_EQ(hits[1].collider, crates[1]);
    EXPECT_EQ(hits[2].collider, crates[2]);
    EXPECT_NEAR(hits[2].distance, 5.5f, 1e-3f);
}

TEST_F(Physics2DQueries, RayStartingInsideAColliderHitsItWhereItStarts) {
    // The origin lies inside Near, which spans 1.5 to 2.5, so the hit comes at distance 0.
    RaycastHit2D hit = Physics2D::Raycast({2.0f, 0.2f}, {1.0f, 0.0f}, 10.0f, LayerMask::kEverything);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, crates[0]);
    EXPECT_FLOAT_EQ(hit.distance, 0.0f);
    // With this off, the collider the ray starts in is passed over and the same ray reaches
    // Middle.
    Physics2D::SetQueriesStartInColliders(false);
    hit = Physics2D::Raycast({2.0f, 0.2f}, {1.0f, 0.0f}, 10.0f, LayerMask::kEverything);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, crates[1]);
}

TEST_F(Physics2DQueries, RayHitsBodiesAndReportsThem) {
    Object* o = h.engine().world().CreateObject("Ball");
    o->transform().SetPosition({0.0f, 3.0f, 0.0f});
    auto* rb = o->AddComponent<Rigidbody2D>();
    o->AddComponent<CircleCollider2D>();
    RaycastHit2D hit = Physics2D::Raycast({0.0f, 10.0f}, {0.0f, -1.0f});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.rigidbody, rb);
    // The circle is centred at 3 with radius 0.5, so a ray from above meets its top at 3.5.
    EXPECT_NEAR(hit.point.y, 3.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    EXPECT_EQ(hit.transform(), &o->transform());
    // A body out of the simulation is not found.
    rb->SetSimulated(false);
    // The crates begin at x = 1.5, so nothing but the ball lies on this ray, and a miss means that
    // the body is gone from the query.
    EXPECT_FALSE(Physics2D::Raycast({0.0f, 10.0f}, {0.0f, -1.0f}));
}

TEST_F(Physics2DQueries, IgnoreRaycastLayerIsLeftOutByDefault) {
    crates[0]->gameObject().SetLayer(LayerMask::kIgnoreRaycast);
    // Without a mask the ray skips that layer and finds Middle; naming every layer below brings
    // Near back.
    EXPECT_EQ(Physics2D::Raycast({0.0f, 0.0f}, {1.0f, 0.0f}).collider, crates[1]);
    EXPECT_EQ(Physics2D::Raycast({0.0f, 0.0f}, {1.0f, 0.0f}, 100.0f, LayerMask::kEverything).collider,
              crates[0]);
}

struct OverlapCase {
    std::string name;
    Vector2 center;
    // The full width and height, not half of them. The angle that follows is in degrees.
    Vector2 size;
    float angle;
    int mask;
    // Alphabetical, to match the sorted names.
    std::vector<std::string> expected;
};
void PrintTo(const OverlapCase& c, std::ostream* os) {
    *os << c.name;
}

class Physics2DOverlapBox : public Physics2DQueries, public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(Physics2DOverlapBox, CountsTheCollidersInTheBox) {
    const OverlapCase& oc = GetParam();
    auto all = Physics2D::OverlapBoxAll(oc.center, oc.size, oc.angle, oc.mask);
    EXPECT_EQ(Names(all), oc.expected);
    Collider2D* one = Physics2D::OverlapBox(oc.center, oc.size, oc.angle, oc.mask);
    // The single query may return whichever collider it likes; it only has to find one exactly
    // when the list has any.
    EXPECT_EQ(one != nullptr, !oc.expected.empty());
}

// AllThree spans x from 1 to 7. JustMiddle spans 3.5 to 4.5 and stays a full unit away from the
// other two. Gap spans 2.6 to 3.4, just inside the free space from 2.5 to 3.5. Above starts at y =
// 1.5, over the crates' tops at 0.5.
INSTANTIATE_TEST_SUITE_P(
    Boxes, Physics2DOverlapBox,
    ::testing::Values(
        OverlapCase{
            "AllThree", {4.0f, 0.0f}, {6.0f, 1.0f}, 0.0f, LayerMask::kEverything, {"Far", "Middle", "Near"}},
        OverlapCase{"DefaultLayer", {4.0f, 0.0f}, {6.0f, 1.0f}, 0.0f, 1, {"Far", "Near"}},
        OverlapCase{"JustMiddle", {4.0f, 0.0f}, {1.0f, 1.0f}, 0.0f, LayerMask::kEverything, {"Middle"}},
        OverlapCase{"Gap", {3.0f, 0.0f}, {0.8f, 0.8f}, 0.0f, LayerMask::kEverything, {}},
        // Turned 45 degrees, a 0.8 square reaches 0.57 each way: into both neighbours of the gap.
        OverlapCase{
            "GapTurned", {3.0f, 0.0f}, {0.8f, 0.8f}, 45.0f, LayerMask::kEverything, {"Middle", "Near"}},
        OverlapCase{"Above", {4.0f, 2.0f}, {10.0f, 1.0f}, 0.0f, LayerMask::kEverything, {}}),
    [](const auto& tc) { return tc.param.name; });

TEST_F(Physics2DQueries, OverlapPointAndCircle) {
    // Near's right face is at 2.5, so 2.4 is inside and 2.6 is in the gap.
    EXPECT_EQ(Physics2D::OverlapPoint({2.4f, 0.4f}), crates[0]);
    EXPECT_EQ(Physics2D::OverlapPoint({2.6f, 0.4f}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({4.0f, 0.0f}, 1), nullptr) << "the middle crate is on the props layer";
    // Radius 0.6 around x = 3 reaches 2.4 and 3.6, into both neighbours. Radius 0.4 below stays
    // between 2.6 and 3.4 and finds nothing.
    EXPECT_EQ(Names(Physics2D::OverlapCircleAll({3.0f, 0.0f}, 0.6f)),
              (std::vector<std::string>{"Middle", "Near"}));
    EXPECT_EQ(Physics2D::OverlapCircle({3.0f, 0.0f}, 0.4f), nullptr);
    // This circle touches both Middle and Far; the mask leaves only Far.
    EXPECT_EQ(Names(Physics2D::OverlapCircleAll({5.0f, 0.0f}, 0.6f, 1)), (std::vector<std::string>{"Far"}));
}

TEST_F(Physics2DQueries, TriggersAreFoundUnlessTurnedOff) {
    crates[0]->SetIsTrigger(true);
    EXPECT_EQ(Physics2D::OverlapPoint({2.0f, 0.0f}), crates[0]);
    EXPECT_EQ(Physics2D::Raycast({0.0f, 0.0f}, {1.0f, 0.0f}).collider, crates[0]);
    // Applies to overlaps and rays alike: the point finds nothing and the ray passes through Near
    // to Middle.
    Physics2D::SetQueriesHitTriggers(false);
    EXPECT_EQ(Physics2D::OverlapPoint({2.0f, 0.0f}), nullptr);
    EXPECT_EQ(Physics2D::Raycast({0.0f, 0.0f}, {1.0f, 0.0f}).collider, crates[1]);
}

TEST_F(Physics2DQueries, ConcavePolygonLeavesItsNotchEmpty) {
    Object* o = h.engine().world().CreateObject("Ell");
    o->transform().SetPosition({0.0f, 10.0f, 0.0f});
    auto* ell = o->AddComponent<PolygonCollider2D>();
    // An L: the square (1..2, 1..2) is cut out of (0..2, 0..2).
    ell->SetPoints({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
    // A concave outline cannot be a single convex piece, so it has to be split into two or more.
    EXPECT_GE(ell->shapeCount(), 2);
    // Query points are in world space, with the object at y = 10: this one is (0.5, 1.5) in the
    // polygon's own points, in the upright arm, and the next is in the foot.
    EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 11.5f}), ell);
    EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 10.5f}), ell);
    EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 11.5f}), nullptr) << "the notch";
    // Clockwise points make the same shape.
    ell->SetPoints({{0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}, {0, 0}});
    EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 11.5f}), ell);
    EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 11.5f}), nullptr);
}

TEST_F(Physics2DQueries, DegenerateShapesHaveNoShapeAndNoCrash) {
    Object* o = h.engine().world().CreateObject("Flat");
    auto* box = o->AddComponent<BoxCollider2D>();
    // With no height the box has no area to build a shape from. The points on one line and the
    // single edge point below come to the same end.
    box->SetSize({1.0f, 0.0f});
    EXPECT_EQ(box->shapeCount(), 0);
    auto* poly = o->AddComponent<PolygonCollider2D>();
    poly->SetPoints({{0, 0}, {1, 1}, {2, 2}});
    EXPECT_EQ(poly->shapeCount(), 0);
    auto* edge = o->AddComponent<EdgeCollider2D>();
    edge->SetPoints({{0, 0}});
    EXPECT_EQ(edge->shapeCount(), 0);
    edge->SetPoints({{0, 0}, {1, 0}, {1, 0}, {2, 1}});
    // Four points with one repeated leave three distinct ones, and so two segments.
    EXPECT_EQ(edge->shapeCount(), 2) << "repeated points are one";
    box->SetSize({1.0f, 1.0f});
    // Having no shape is not a final state: the box gets one as soon as its size has an area
    // again.
    EXPECT_EQ(box->shapeCount(), 1);
}

TEST_F(Physics2DQueries, MovedStaticColliderIsFoundWhereItWentAfterSync) {
    crates[0]->transform().SetPosition({-5.0f, 0.0f, 0.0f});
    // No step runs here, so the moved transform is handed to the physics world explicitly before
    // the queries. The old place has to be empty as well, not just the new one filled.
    Physics2D::SyncTransforms();
    EXPECT_EQ(Physics2D::OverlapPoint({-5.0f, 0.0f}), crates[0]);
    EXPECT_EQ(Physics2D::OverlapPoint({2.0f, 0.0f}), nullptr);
}

TEST(Physics2DNoWorld, QueriesWithoutPhysicsFindNothing) {
    // A plain test without the fixture, because the fixture's crates would bring physics into the
    // engine before the first query.
    EngineHarness h;
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}));
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    EXPECT_TRUE(Physics2D::OverlapBoxAll({0, 0}, {1, 1}, 0).empty());
    // Checked after the queries, so it covers what they might have created themselves.
    EXPECT_EQ(h.engine().FindModule<PhysicsModule>(), nullptr) << "a query adds no physics";
}

}  // namespace
