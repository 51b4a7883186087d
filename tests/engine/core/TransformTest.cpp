// Transforms: rotations in Euler degrees, local and world poses, re-parenting and sibling order.
#include <gtest/gtest.h>

#include <numbers>

#include "engine/math/Quaternion.h"
#include "support/WorldFixture.h"

namespace {

using engine::Object;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

// Absolute and per component. The Euler round trip below passes 2e-3 instead, because small
// rounding in a quaternion grows when it is turned into degrees.
constexpr float kTol = 1e-4f;

// Compares plain numbers, so 359.9999 and 0 count as far apart; expected angles must be given in
// the range that the getters return. Failures don't stop the test, and the label tells which
// component was off.
void ExpectNear(Vector3 actual, Vector3 expected, float tol = kTol) {
    EXPECT_NEAR(actual.x, expected.x, tol) << "x";
    EXPECT_NEAR(actual.y, expected.y, tol) << "y";
    EXPECT_NEAR(actual.z, expected.z, tol) << "z";
}

// The same rotation whatever the sign of the quaternion.
void ExpectSameRotation(Quaternion a, Quaternion b) {
    // For unit quaternions the dot is the cosine of half the angle between them, and q and -q are
    // the same rotation, hence the absolute value. A dot of 1 - 1e-5 means half an angle of about
    // 0.0045 rad, so rotations up to about half a degree apart still pass.
    EXPECT_NEAR(std::fabs(Quaternion::Dot(a, b)), 1.0f, 1e-5f);
}

// fmod keeps the sign of its input, so a negative remainder needs one more turn: -35 stays -35 and
// becomes 325, while 250 is returned as it is.
float Wrap(float deg) {
    float r = std::fmod(deg, 360.0f);
    return r < 0 ? r + 360.0f : r;
}

TEST(Rotation, EulerAppliesZThenXThenY) {
    // The three axes fix a rotation completely; the fourth probe, which is not of unit length,
    // shows that length is kept as well.
    const Vector3 probes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.3f, -0.7f, 2.0f}};
    // The first three turn about one axis and pass in whatever order the axes are applied; only
    // the mixed ones tell one order from another.
    const Vector3 angles[] = {{30, 0, 0},   {0, 45, 0},     {0, 0, 60},
                              {10, 20, 30}, {-35, 170, 75}, {80, -120, -10}};
    for (Vector3 e : angles) {
        Quaternion q = Quaternion::Euler(e);
        for (Vector3 v : probes) {
            // The rightmost factor acts first. The parentheses turn the vector step by step, so
            // the expected value does not rely on the product of two quaternions being right.
            Vector3 byAxes =
                Quaternion::AngleAxis(e.y, {0, 1, 0}) *
                (Quaternion::AngleAxis(e.x, {1, 0, 0}) * (Quaternion::AngleAxis(e.z, {0, 0, 1}) * v));
            ExpectNear(q * v, byAxes);
        }
    }
}

TEST(Rotation, QuarterTurnsAboutEachAxis) {
    // These pin the direction of a positive angle. The test above can't: if both Euler and
    // AngleAxis turned the wrong way, its two sides would still agree, whereas here right would
    // land on down instead of up.
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::Right(), Vector3::Up());
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::Forward(), Vector3::Right());
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::Up(), Vector3::Forward());
}

TEST(Rotation, EulerAnglesReadBackInDegreesFromZeroTo360) {
    // The x angles stay between -90 and 90, where the triple can be read back as given. Beyond
    // that a second triple names the same rotation, e.g. (100, 0, 0) and (80, 180, 180), and
    // comparing number by number would mean nothing.
    const Vector3 angles[] = {{0, 0, 0},      {30, 0, 0},    {0, 45, 0},       {0, 0, 60},  {10, 20, 30},
                              {-35, 170, 75}, {80, 250, 10}, {-80, -120, -10}, {0, 0, 359}, {45, 180, -90}};
    for (Vector3 e : angles) {
        SCOPED_TRACE(::testing::Message() << e.x << ", " << e.y << ", " << e.z);
        Vector3 back = Quaternion::Euler(e).eulerAngles();
        // The expected triple is wrapped because the getter reports no negative angles: (-35, 170,
        // 75) has to come back as (325, 170, 75).
        ExpectNear(back, {Wrap(e.x), Wrap(e.y), Wrap(e.z)}, 2e-3f);
        ExpectSameRotation(Quaternion::Euler(back), Quaternion::Euler(e));
    }
}

// GoogleTest builds a new fixture for each test, so objects made in one are not left over in the
// next; the test of scene roots needs that, since it expects exactly its own three.
class Transforms : public testing_support::WorldFixture {};

TEST_F(Transforms, WorldPoseComposesParentTranslationRotationAndScale) {
    Object* parent = Make("Parent");
    parent->transform().SetLocalPosition({10, 0, 0});
    parent->transform().SetLocalEulerAngles({0, 0, 90});
    parent->transform().SetLocalScale({2, 2, 2});
    Object* child = Make("Child", parent);
    child->transform().SetLocalPosition({1, 0, 0});
    child->transform().SetLocalEulerAngles({0, 0, 30});
    child->transform().SetLocalScale({1, 3, 1});

    // The local (1, 0, 0) is scaled by 2, turned a quarter about z to (0, 2, 0), then moved by
    // (10, 0, 0). The angles add up to 90 + 30 and the scales multiply to (2, 6, 2).
    ExpectNear(child->transform().position(), {10, 2, 0});
    ExpectNear(child->transform().eulerAngles(), {0, 0, 120});
    ExpectNear(child->transform().lossyScale(), {2, 6, 2});
    // The child scales (0, 1, 0) to (0, 3, 0) and turns it by 30 to (-1.5, 2.598, 0); the parent
    // doubles that to (-3, 5.196, 0) and its quarter turn gives (-5.196, -3, 0).
    ExpectNear(child->transform().TransformPoint({0, 1, 0}),
               child->transform().position() + Vector3{-5.19615f, -3, 0});
    ExpectNear(child->transform().InverseTransformPoint(child->transform().TransformPoint({0.5f, -2, 4})),
               {0.5f, -2, 4});

    // World setters work back through the parent. For (8, 0, 0) the offset from the parent is (-2,
    // 0, 0); turned back by 90 it is (0, 2, 0), and halved (0, 1, 0). For the rotation, 45 - 90 =
    // -45 reads as 315.
    child->transform().SetPosition({10, 0, 0});
    ExpectNear(child->transform().localPosition(), {0, 0, 0});
    child->transform().SetPosition({8, 0, 0});
    ExpectNear(child->transform().localPosition(), {0, 1, 0});
    child->transform().SetRotation(Quaternion::Euler(0, 0, 45));
    ExpectNear(child->transform().localEulerAngles(), {0, 0, 315});
}

TEST_F(Transforms, MovingAnAncestorMovesCachedDescendants) {
    Object* a = Make("A");
    Object* b = Make("B", a);
    Object* c = Make("C", b);
    c->transform().SetLocalPosition({0, 1, 0});
    // This read matters: without it nothing would be cached yet, and a change further up that
    // failed to invalidate c would go unnoticed.
    ExpectNear(c->transform().position(), {0, 1, 0});  // computed and cached
    a->transform().SetLocalPosition({5, 0, 0});
    ExpectNear(c->transform().position(), {5, 1, 0});
    // Now the change is in the middle of the chain: b's turn takes c's offset from (0, 1, 0) to
    // (1, 0, 0), on top of a's (5, 0, 0).
    b->transform().SetLocalEulerAngles({0, 0, -90});
    ExpectNear(c->transform().position(), {6, 0, 0});
    a->transform().SetLocalScale({3, 3, 3});
    ExpectNear(c->transform().position(), {8, 0, 0});  // (5,0,0) + 3 * (1,0,0)
    ExpectNear(c->transform().lossyScale(), {3, 3, 3});
    ExpectNear(c->transform().eulerAngles(), {0, 0, 270});
}

TEST_F(Transforms, SetParentKeepsTheWorldPoseOrTheLocalValuesAsAsked) {
    Object* parent = Make("Parent");
    parent->transform().SetLocalPosition({4, 5, 0});
    parent->transform().SetLocalEulerAngles({0, 0, 90});
    parent->transform().SetLocalScale({2, 2, 1});

    Object* kept = Make("Kept");
    kept->transform().SetLocalPosition({1, 1, 0});
    kept->transform().SetLocalEulerAngles({0, 0, 30});
    // Keeping the world pose means solving for new local values: (1, 1, 0) - (4, 5, 0) = (-3, -4,
    // 0), turned back by 90 is (-4, 3, 0), and halved (-2, 1.5, 0). The angle is 30 - 90 = -60,
    // read as 300, and the scale is divided by the parent's.
    kept->transform().SetParent(&parent->transform(), true);
    ExpectNear(kept->transform().position(), {1, 1, 0});
    ExpectNear(kept->transform().eulerAngles(), {0, 0, 30});
    ExpectNear(kept->transform().lossyScale(), {1, 1, 1});
    ExpectNear(kept->transform().localPosition(), {-2, 1.5f, 0});
    ExpectNear(kept->transform().localEulerAngles(), {0, 0, 300});
    ExpectNear(kept->transform().localScale(), {0.5f, 0.5f, 1});

    Object* local = Make("Local");
    local->transform().SetLocalPosition({1, 1, 0});
    // With false the local values stay and the world pose jumps: (1, 1, 0) doubled and turned is
    // (-2, 2, 0), plus (4, 5, 0) gives (2, 7, 0).
    local->transform().SetParent(&parent->transform(), false);
    ExpectNear(local->transform().localPosition(), {1, 1, 0});
    ExpectNear(local->transform().position(), {2, 7, 0});

    // Without a parent local and world are the same, so the values from before the first SetParent
    // must return.
    kept->transform().SetParent(nullptr, true);
    ExpectNear(kept->transform().localPosition(), {1, 1, 0});
    ExpectNear(kept->transform().localEulerAngles(), {0, 0, 30});
    EXPECT_EQ(kept->transform().parent(), nullptr);
}

TEST_F(Transforms, SetParentRefusesCycles) {
    Object* a = Make("A");
    Object* b = Make("B", a);
    // b is already below a, so accepting this would close a loop and a walk up the parents would
    // not end. The call is refused as a whole: both links stay as they were.
    a->transform().SetParent(&b->transform());
    EXPECT_EQ(a->transform().parent(), nullptr);
    EXPECT_EQ(b->transform().parent(), &a->transform());
    a->transform().SetParent(&a->transform());
    EXPECT_EQ(a->transform().parent(), nullptr);
}

std::vector<std::string> Names(const std::vector<Transform*>& list) {
    std::vector<std::string> out;
    for (Transform* t : list) out.push_back(t->gameObject().name());
    return out;
}

TEST_F(Transforms, SiblingOrderOfChildren) {
    Object* p = Make("P");
    Object* a = Make("A", p);
    Object* b = Make("B", p);
    Object* c = Make("C", p);
    EXPECT_EQ(c->transform().GetSiblingIndex(), 2);
    c->transform().SetAsFirstSibling();
    EXPECT_EQ(Names(p->transform().children()), (std::vector<std::string>{"C", "A", "B"}));
    a->transform().SetAsLastSibling();
    EXPECT_EQ(Names(p->transform().children()), (std::vector<std::string>{"C", "B", "A"}));
    b->transform().SetSiblingIndex(0);
    EXPECT_EQ(Names(p->transform().children()), (std::vector<std::string>{"B", "C", "A"}));
    // An index past the end means the last place; it is neither an error nor a gap in the list.
    b->transform().SetSiblingIndex(99);
    EXPECT_EQ(Names(p->transform().children()), (std::vector<std::string>{"C", "A", "B"}));
    EXPECT_EQ(p->transform().GetChild(1), &a->transform());
    EXPECT_EQ(p->transform().GetChild(3), nullptr);
    EXPECT_EQ(a->transform().GetSiblingIndex(), 1);
    // Leaving the parent also takes a out of its list, and the others close up.
    a->transform().SetParent(nullptr);
    EXPECT_EQ(Names(p->transform().children()), (std::vector<std::string>{"C", "B"}));
}

TEST_F(Transforms, SiblingOrderOfSceneRoots) {
    Object* a = Make("A");
    Object* b = Make("B");
    Object* c = Make("C");
    // Kept as a reference on purpose: the checks below read the same list after each move, and a
    // copy would go on showing A, B, C.
    const auto& roots = world.RootsOf(*a);
    EXPECT_EQ(Names(roots), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(b->transform().GetSiblingIndex(), 1);
    c->transform().SetAsFirstSibling();
    EXPECT_EQ(Names(roots), (std::vector<std::string>{"C", "A", "B"}));
    EXPECT_EQ(a->transform().GetSiblingIndex(), 1);
    // The index is the place after the move: A leaves index 1, B slides down into it, and A ends
    // at 2.
    a->transform().SetSiblingIndex(2);
    EXPECT_EQ(Names(roots), (std::vector<std::string>{"C", "B", "A"}));
    // Hierarchy order follows.
    EXPECT_EQ(world.AllObjects(false), (std::vector<Object*>{c, b, a}));
}

TEST(Rotation, FromToRotationTakesOneDirectionOntoAnother) {
    // Besides two ordinary pairs there are equal directions and opposite ones. For opposites the
    // cross product is zero and gives no axis, so one has to be chosen; having them along both y
    // and x catches a fixed choice that happens to be parallel to the input.
    const struct {
        Vector3 from, to;
    } cases[] = {{{0, 1, 0}, {1, 0, 0}},  {{0, 1, 0}, {0, 1, 0}},   {{0, 2, 0}, {0, -3, 0}},
                 {{1, 0, 0}, {-1, 0, 0}}, {{0.3f, -0.5f, 2}, {-1, 4, 0.5f}}};
    for (const auto& c : cases) {
        const Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        EXPECT_NEAR(std::fabs(Quaternion::Dot(q, q)), 1.0f, 1e-5f);
        // Both sides are normalized because a rotation keeps length: (0, 2, 0) can't reach (0, -3,
        // 0), only its direction. Which way round an opposite pair turns is left open.
        ExpectNear(q * c.from.Normalized(), c.to.Normalized());
    }
    ExpectSameRotation(Quaternion::FromToRotation({0, 1, 0}, {0, 1, 0}), Quaternion::Identity());
    // A zero vector has no direction to turn from, so the answer is no rotation, not NaN.
    ExpectSameRotation(Quaternion::FromToRotation({0, 0, 0}, {1, 0, 0}), Quaternion::Identity());
}

TEST_F(Transforms, RotateAroundTurnsThePositionAndTheRotationAboutAWorldPoint) {
    Object* p = Make("P");
    p->transform().SetPosition({1, 0, 0});
    p->transform().SetLocalRotation(Quaternion::Euler(0, 0, 30));
    // The parent is moved and turned so that mixing up local and world space in RotateAround would
    // show in the result.
    Object* c = Make("C", p);
    c->transform().SetPosition({3, 1, 0});
    c->transform().SetRotation(Quaternion::Euler(0, 0, 10));
    c->transform().RotateAround({2, 1, 0}, {0, 0, 1}, 90);
    // The offset from the pivot, (1, 0, 0), turns to (0, 1, 0), giving (2, 2, 0); the object's own
    // angle goes from 10 to 100.
    ExpectNear(c->transform().position(), {2, 2, 0});
    EXPECT_NEAR(c->transform().eulerAngles().z, 100.0f, 1e-3f);
    // Four quarter turns come back to the start.
    for (int i = 0; i < 3; ++i) c->transform().RotateAround({2, 1, 0}, {0, 0, 1}, 90);
    ExpectNear(c->transform().position(), {3, 1, 0});
    EXPECT_NEAR(c->transform().eulerAngles().z, 10.0f, 1e-3f);
}

TEST_F(Transforms, SetUpToTheWorldsUpLeavesTheObjectUnturnedWhateverItsParent) {
    Object* p = Make("P");
    p->transform().SetLocalRotation(Quaternion::Euler(0, 0, 70));
    Object* c = Make("C", p);
    c->transform().SetLocalRotation(Quaternion::Euler(0, 0, 25));
    c->transform().SetUp(Vector3::Up());
    // The up direction alone would leave a turn about it open, so the whole rotation is compared.
    // Before the call the object stood at 70 + 25 = 95 degrees in the world.
    ExpectSameRotation(c->transform().rotation(), Quaternion::Identity());
    ExpectNear(c->transform().up(), {0, 1, 0});
    c->transform().SetUp({1, 0, 0});
    ExpectNear(c->transform().up(), {1, 0, 0});
}

}  // namespace
