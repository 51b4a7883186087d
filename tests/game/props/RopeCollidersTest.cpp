// The collider rope: the outline it gives its edge collider, and a band that bodies rest on and that
// leaves with the rope.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/TypeBuilder.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/ICollisionHandler2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Prefab.h"
#include "game/props/PropsFixture.h"
#include "modes/RopeBridge.h"
#include "modes/RopeColliders.h"

namespace props_testing {

// Counts the contacts its object's colliders begin and end.
class ContactCounter : public engine::Component, public engine::ICollisionHandler2D {
    RV_COMPONENT(ContactCounter, engine::Component)
public:
    int entered = 0;
    int exited = 0;
    void OnCollisionEnter2D(const engine::Collision2D& /*collision*/) override { ++entered; }
    void OnCollisionExit2D(const engine::Collision2D& /*collision*/) override { ++exited; }
};

RV_REGISTER_TYPE(ContactCounter)

void ContactCounter::Describe(engine::TypeBuilder<ContactCounter>& /*b*/) {}

namespace {

using RopeCollidersTest = PropsFixture;

// Each point of the line gives one point on each side, 0.2 from it across its segment (the last point
// across the last segment); the second side runs back, and the first point closes the outline. The
// points are in the rope object's own space.
TEST_F(RopeCollidersTest, OutlineRunsAlongOneSideAndBackAlongTheOther) {
    struct Case {
        const char* name;
        std::vector<Vector3> line;
        Vector3 objectAt;
        float objectTurn;
        std::vector<Vector2> expected;
    };
    const Case cases[] = {
        {"two points give five", {{0, 0, 0}, {1, 0, 0}}, {}, 0,
         {{0, 0.2f}, {1, 0.2f}, {1, -0.2f}, {0, -0.2f}, {0, 0.2f}}},
        {"a bend: each point across its own segment, the last across the last",
         {{0, 0, 0}, {1, 0, 0}, {1, -1, 0}},
         {},
         0,
         {{0, 0.2f}, {1.2f, 0}, {1.2f, -1}, {0.8f, -1}, {0.8f, 0}, {0, -0.2f}, {0, 0.2f}}},
        {"in the object's space", {{2, 1, 0}, {3, 1, 0}}, {2, 0, 0}, 0,
         {{0, 1.2f}, {1, 1.2f}, {1, 0.8f}, {0, 0.8f}, {0, 1.2f}}},
        {"a turned object: the band is round the line in the world", {{0, 0, 0}, {0, 1, 0}}, {}, 90,
         {{0, 0.2f}, {1, 0.2f}, {1, -0.2f}, {0, -0.2f}, {0, 0.2f}}},
        {"one point gives none", {{1, 1, 0}}, {}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Object* o = Make("Rope", c.objectAt);
        o->transform().SetRotation(Quaternion::Euler(0, 0, c.objectTurn));
        const std::vector<Vector2> outline = rv::RopeColliders::Outline(c.line, o->transform());
        ASSERT_EQ(outline.size(), c.expected.size());
        for (std::size_t i = 0; i < outline.size(); ++i) ExpectNear(outline[i], c.expected[i], 1e-5f, std::to_string(i));
        world().Destroy(o);
    }
}

// The edge collider comes when the rope starts and takes the outline of the line as it is drawn, frame
// after frame.
TEST_F(RopeCollidersTest, TheEdgeColliderFollowsTheDrawnLineEveryFrame) {
    Object* o = Make("Rope");
    auto* line = o->AddComponent<engine::LineRenderer>();
    line->SetPositions({{-1, 0, 0}, {1, 0, 0}});
    auto* rope = o->AddComponent<rv::RopeColliders>();
    EXPECT_EQ(o->GetComponent<engine::EdgeCollider2D>(), nullptr) << "added when it starts";
    harness->Step();
    engine::EdgeCollider2D* edge = rope->edgeCollider();
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(edge->points(), rv::RopeColliders::Outline(line->positions, o->transform()));
    EXPECT_EQ(edge->points().size(), 5u);
    line->SetPositions({{-1, 0, 0}, {0, -0.5f, 0}, {1, 0, 0}});
    harness->Step();
    EXPECT_EQ(edge->points(), rv::RopeColliders::Outline(line->positions, o->transform()));
    EXPECT_EQ(edge->points().size(), 7u);
    EXPECT_GT(edge->shapeCount(), 0);
}

// A clone of a rope that has started has one band, the copy of the original's, that follows its own
// line.
TEST_F(RopeCollidersTest, ACloneOfAStartedRopeHasOneBand) {
    Object* o = Make("Rope");
    o->AddComponent<engine::LineRenderer>()->SetPositions({{-1, 0, 0}, {1, 0, 0}});
    o->AddComponent<rv::RopeColliders>();
    harness->Step();
    Object* copy = engine::Prefab::Instantiate(*o, nullptr);
    ASSERT_NE(copy, nullptr);
    copy->GetComponent<engine::LineRenderer>()->SetPositions({{0, 2, 0}, {0, 3, 0}});
    harness->Step(2);
    EXPECT_EQ(o->GetComponents<engine::EdgeCollider2D>().size(), 1u);
    ASSERT_EQ(copy->GetComponents<engine::EdgeCollider2D>().size(), 1u);
    auto* band = copy->GetComponent<rv::RopeColliders>()->edgeCollider();
    EXPECT_EQ(band, copy->GetComponent<engine::EdgeCollider2D>());
    EXPECT_EQ(band->points(), rv::RopeColliders::Outline({{0, 2, 0}, {0, 3, 0}}, copy->transform()));
}

// A ball dropped on a still rope line lies on the band's top side, 0.2 above the line.
TEST_F(RopeCollidersTest, ABallRestsOnTheBandAboveTheLine) {
    Object* o = Make("Rope");
    o->AddComponent<engine::LineRenderer>()->SetPositions({{-2, 0, 0}, {2, 0, 0}});
    o->AddComponent<rv::RopeColliders>();
    Object* ball = Make("Ball", {0.3f, 1.5f, 0});
    ball->AddComponent<engine::Rigidbody2D>();
    ball->AddComponent<engine::CircleCollider2D>()->SetRadius(0.25f);
    Run(2.0);
    EXPECT_NEAR(ball->transform().position().y, 0.2f + 0.25f, 0.02f);
}

// The band is remade whenever the line moves: a crate resting on it keeps its one contact, with no
// end and new beginning at each remake.
TEST_F(RopeCollidersTest, ACrateRestingOnAMovingBandKeepsItsContact) {
    Object* o = Make("Rope");
    auto* line = o->AddComponent<engine::LineRenderer>();
    line->SetPositions({{-2, 0, 0}, {2, 0, 0}});
    auto* rope = o->AddComponent<rv::RopeColliders>();
    Object* crate = Make("Crate", {0, 0.5f, 0});
    crate->AddComponent<engine::Rigidbody2D>();
    crate->AddComponent<engine::BoxCollider2D>()->SetSize({0.4f, 0.4f});
    auto* contacts = crate->AddComponent<ContactCounter>();
    Run(1.0);
    ASSERT_EQ(contacts->entered, 1);
    int remade = 0;
    std::vector<Vector2> outline = rope->edgeCollider()->points();
    for (int frame = 0; frame < 60; ++frame) {
        line->SetPositions({{-2, static_cast<float>((frame + 1) % 2) * 1e-3f, 0}, {2, 0, 0}});
        harness->Step();
        if (rope->edgeCollider()->points() != outline) ++remade;
        outline = rope->edgeCollider()->points();
    }
    EXPECT_EQ(remade, 60);
    EXPECT_EQ(contacts->entered, 1);
    EXPECT_EQ(contacts->exited, 0);
}

// A crate dropped on a bridge rope that collides is held in its sag; switching the rope off takes the
// band away and the crate falls.
TEST_F(RopeCollidersTest, ABridgeRopeHoldsACrateUntilItIsSwitchedOff) {
    Object* a = Make("Start", {-2, 0, 0});
    Object* b = Make("End", {2, 0, 0});
    Object* o = Make("Bridge");
    o->AddComponent<engine::LineRenderer>();
    auto* bridge = o->AddComponent<rv::RopeBridge>();
    bridge->StartPoint = &a->transform();
    bridge->EndPoint = &b->transform();
    bridge->segmentLength = 24;
    o->AddComponent<rv::RopeColliders>();
    Run(3.0);  // the rope settles into its sag
    Object* crate = Make("Crate", {0, 1, 0});
    crate->AddComponent<engine::Rigidbody2D>();
    crate->AddComponent<engine::BoxCollider2D>()->SetSize({0.4f, 0.4f});
    float lowest = 1.0f;
    for (int frame = 0; frame < 240; ++frame) {
        harness->Step();
        lowest = std::min(lowest, crate->transform().position().y);
    }
    float ropeBottom = 0.0f;
    for (const auto& s : bridge->segments()) ropeBottom = std::min(ropeBottom, s.posNow.y);
    EXPECT_LT(ropeBottom, -1.0f) << "the rope sags";
    EXPECT_GT(lowest, ropeBottom) << "the crate never went through the rope";
    EXPECT_LT(crate->transform().position().y, 0.0f) << "the crate lies in the sag";
    EXPECT_LT(crate->GetComponent<engine::Rigidbody2D>()->velocity().Magnitude(), 0.5f) << "at rest";

    o->SetActive(false);
    Run(1.0);
    EXPECT_LT(crate->transform().position().y, ropeBottom - 2.0f) << "nothing holds it any more";
}

}  // namespace
}  // namespace props_testing
