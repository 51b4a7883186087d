// A 2D collider on a turned, stretched and moved transform, found by point queries where the
// transform puts it (see RotatedPlacement.h).
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "RotatedPlacement.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "support/EngineHarness.h"

namespace {

using namespace engine;
using placement_test::AroundBox;
using placement_test::LocalPoint;
using testing_support::EngineHarness;

// Takes a point on the object's z = 0 plane through its transform, parent included, and drops z.
// The test thus compares the collider with the transform's own arithmetic.
Vector2 WorldOf(const Transform& t, Vector2 local) {
    return t.TransformPoint({local.x, local.y, 0.0f}).xy();
}

struct ColliderCase {
    std::string name;
    bool onBody;   // the parent carries a kinematic Rigidbody2D; else the collider is static
    bool polygon;  // a PolygonCollider2D box instead of a BoxCollider2D
};
void PrintTo(const ColliderCase& c, std::ostream* os) {
    *os << c.name;
}

class RotatedCollider : public ::testing::TestWithParam<ColliderCase> {
protected:
    EngineHarness h;
};

TEST_P(RotatedCollider, LiesWhereItsTransformPutsIt) {
    World& w = h.engine().world();
    Object* parent = w.CreateObject("Parent");
    parent->transform().SetPosition({3.0f, -2.0f, 0.0f});
    parent->transform().SetRotation(Quaternion::Euler(0.0f, 0.0f, 30.0f));
    // Kinematic, so that gravity doesn't move the parent during the steps before the queries.
    if (GetParam().onBody) parent->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    Object* part = w.CreateObject("Part", &parent->transform());
    part->transform().SetLocalPosition({1.0f, 0.5f, 0.0f});
    part->transform().SetLocalRotation(Quaternion::Euler(0.0f, 0.0f, 25.0f));
    // The parent is unscaled, so the stretch runs along the part's own axes without shear: the 1
    // by 0.6 box becomes 2 by 0.3, turned by 30 + 25 = 55 degrees in the world.
    part->transform().SetLocalScale({2.0f, 0.5f, 1.0f});
    const Vector2 size{1.0f, 0.6f};
    Collider2D* collider = nullptr;
    if (GetParam().polygon) {
        auto* poly = part->AddComponent<PolygonCollider2D>();
        // The same four corners that the box collider would have, so the points from AroundBox fit
        // both shapes.
        poly->SetPoints({{-size.x / 2, -size.y / 2},
                         {size.x / 2, -size.y / 2},
                         {size.x / 2, size.y / 2},
                         {-size.x / 2, size.y / 2}});
        collider = poly;
    } else {
        auto* box = part->AddComponent<BoxCollider2D>();
        box->SetSize(size);
        collider = box;
    }
    h.Step(2);
    // Makes sure the case tests what it is named for: on a body, the part's collider has to belong
    // to the parent's Rigidbody2D, otherwise to none.
    ASSERT_EQ(collider->attachedRigidbody() != nullptr, GetParam().onBody);
    for (const LocalPoint& lp : AroundBox(size)) {
        const Vector2 at = WorldOf(part->transform(), lp.p);
        // This is the only collider in the scene, so a point outside must not return it. Points
        // are chosen in local space and queried in world space, which catches a wrong order of
        // scale, turn and offset.
        EXPECT_EQ(Physics2D::OverlapPoint(at) == collider, lp.inside)
            << "local (" << lp.p.x << ", " << lp.p.y << ") at world (" << at.x << ", " << at.y << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(Placements, RotatedCollider,
                         ::testing::Values(ColliderCase{"BoxOnABody", true, false},
                                           ColliderCase{"StaticBox", false, false},
                                           ColliderCase{"PolygonOnABody", true, true}),
                         [](const auto& tc) { return tc.param.name; });

}  // namespace
