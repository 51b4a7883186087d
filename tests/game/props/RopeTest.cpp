// The simulated ropes: the Verlet chain's passes, a rope hanging from the pointer and swinging after
// it, a rope spanning two anchors with its straight ends, and the same motion at any frame rate.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/render/LineRenderer.h"
#include "game/props/PropsFixture.h"
#include "modes/Rope.h"
#include "modes/RopeBridge.h"
#include "modes/VerletChain.h"

namespace props_testing {
namespace {

using rv::RopeSegment;
using rv::VerletChain;

std::vector<RopeSegment> Chain(const std::vector<Vector2>& points) {
    std::vector<RopeSegment> out;
    for (Vector2 p : points) out.push_back({p, p});
    return out;
}

// One pass on a few chains: the first point goes to the anchor, the first pair moves only its second
// point by the whole error, every later pair moves both points by half of it, each along the line
// between them (a pair too far apart closes up, one too close opens out).
TEST(VerletChainPass, PullsEachPairBackToItsRestLength) {
    struct Case {
        const char* name;
        std::vector<Vector2> points;
        Vector2 anchor;
        std::optional<Vector2> last;
        std::vector<Vector2> expected;
    };
    const Case cases[] = {
        {"first pair too far: the second point closes up", {{0, 0}, {0, -0.5f}}, {0, 0}, {}, {{0, 0}, {0, -0.25f}}},
        {"first pair too close: the second point opens out", {{0, 0}, {0.1f, 0}}, {0, 0}, {}, {{0, 0}, {0.25f, 0}}},
        {"anchor moved: the first point jumps, the second follows",
         {{0, 0}, {0, -0.25f}},
         {1, 0},
         {},
         {{1, 0}, {1 - 0.25f / std::sqrt(1.0625f), -0.0625f / std::sqrt(1.0625f)}}},
        {"second pair shares its error",
         {{0, 0}, {0, -0.25f}, {0, -0.75f}},
         {0, 0},
         {},
         {{0, 0}, {0, -0.375f}, {0, -0.625f}}},
        {"pair at rest: nothing moves", {{0, 0}, {0, -0.25f}, {0.25f, -0.25f}}, {0, 0}, {}, {{0, 0}, {0, -0.25f}, {0.25f, -0.25f}}},
        {"last point held, then shared with its neighbour",
         {{0, 0}, {0, -0.25f}, {0, -0.5f}},
         {0, 0},
         Vector2{0, -0.75f},
         {{0, 0}, {0, -0.375f}, {0, -0.625f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<RopeSegment> chain = Chain(c.points);
        VerletChain::Constrain(chain, 0.25f, c.anchor, c.last);
        ASSERT_EQ(chain.size(), c.expected.size());
        for (std::size_t i = 0; i < chain.size(); ++i) ExpectNear(chain[i].posNow, c.expected[i], 1e-5f);
    }
}

TEST(VerletChainMove, EveryPointButTheFirstKeepsItsVelocityAndFalls) {
    std::vector<RopeSegment> chain{{{0, 0}, {-1, 0}}, {{1, 0}, {0.5f, 0.25f}}};
    VerletChain::Move(chain, {0, -1.5f}, 0.02f);
    ExpectNear(chain[0].posNow, {0, 0}, 0);  // the anchor is not moved by the step
    ExpectNear(chain[1].posNow, {1.5f, -0.25f - 0.03f}, 1e-6f);
    ExpectNear(chain[1].posOld, {1, 0}, 0);
}

class RopeTest : public PropsFixture {
protected:
    rv::Rope* MakeRope(int points = 35) {
        Object* o = Make("Rope");
        o->AddComponent<engine::LineRenderer>();
        auto* rope = o->AddComponent<rv::Rope>();
        rope->segmentLength = points;
        return rope;
    }
    rv::RopeBridge* MakeBridge(Vector3 from, Vector3 to) {
        Object* a = Make("Start", from);
        Object* b = Make("End", to);
        Object* o = Make("Bridge");
        o->AddComponent<engine::LineRenderer>();
        auto* bridge = o->AddComponent<rv::RopeBridge>();
        bridge->StartPoint = &a->transform();
        bridge->EndPoint = &b->transform();
        return bridge;
    }
    static float LongestStretch(const std::vector<RopeSegment>& s, float length) {
        float worst = 0.0f;
        for (std::size_t i = 0; i + 1 < s.size(); ++i)
            worst = std::max(worst, std::fabs((s[i].posNow - s[i + 1].posNow).Magnitude() - length) / length);
        return worst;
    }
};

// A rope made under a still pointer hangs straight down from it, its points at their rest length, and
// its line shows every point at the rope's width.
TEST_F(RopeTest, HangsStraightDownFromThePointer) {
    MakeCamera();
    PointAt({0.5f, 2});
    harness->Step();  // the pointer is seen
    rv::Rope* rope = MakeRope();
    rope->lineWidth = 0.08f;
    Run(3.0);
    const auto& s = rope->segments();
    ASSERT_EQ(s.size(), 35u);
    ExpectNear(s.front().posNow, {0.5f, 2}, 1e-5f, "anchor");
    for (const RopeSegment& p : s) EXPECT_NEAR(p.posNow.x, 0.5f, 1e-4f);
    // The strong pull of the chain's gravity stretches it a little; the passes keep it within a tenth.
    EXPECT_LT(LongestStretch(s, 0.25f), 0.1f);
    EXPECT_LT(s.back().posNow.y, 2 - 34 * 0.25f);
    EXPECT_GT(s.back().posNow.y, 2 - 34 * 0.25f * 1.1f);
    const auto* line = rope->GetComponent<engine::LineRenderer>();
    ASSERT_EQ(line->positionCount(), 35);
    EXPECT_EQ(line->startWidth, 0.08f);
    EXPECT_EQ(line->endWidth, 0.08f);
    for (int i = 0; i < 35; ++i) {
        const RopeSegment& p = s[static_cast<std::size_t>(i)];
        EXPECT_EQ(line->GetPosition(i), Vector3(p.posNow.x, p.posNow.y, 0));
    }
}

// The pointer moves aside: the top follows at once, the tail lags, swings past the pointer and comes
// back, the rope keeping its length all along.
TEST_F(RopeTest, SwingsAfterThePointerUnderGravity) {
    MakeCamera();
    PointAt({0, 2});
    harness->Step();
    rv::Rope* rope = MakeRope(9);
    Run(1.0);
    PointAt({1.5f, 2});
    harness->Step();
    ExpectNear(rope->segments().front().posNow, {1.5f, 2}, 1e-5f, "anchor");
    EXPECT_LT(rope->segments().back().posNow.x, 0.5f) << "the tail lags";
    bool passed = false, back = false;
    float worstStretch = 0.0f;
    for (int frame = 0; frame < 600 && !back; ++frame) {
        harness->Step();
        const float tail = rope->segments().back().posNow.x;
        if (tail > 1.6f) passed = true;
        if (passed && tail < 1.4f) back = true;
        worstStretch = std::max(worstStretch, LongestStretch(rope->segments(), 0.25f));
    }
    EXPECT_TRUE(passed) << "the tail never swung past the pointer";
    EXPECT_TRUE(back) << "the tail never swung back";
    EXPECT_LT(worstStretch, 0.05f);
}

// The chain moves on the fixed step only: the same pointer path gives the same ropes at 30, 60 and
// 144 frames a second. The pointer moves at 1/3 s and the ropes are read at 4/3 s, times that fall on
// a frame at every rate and between two fixed steps.
TEST_F(RopeTest, MovesTheSameAtAnyFrameRate) {
    std::vector<std::vector<RopeSegment>> results;
    for (int fps : {30, 60, 144}) {
        Start(fps);
        MakeCamera();
        PointAt({-1, 2});
        rv::Rope* rope = MakeRope(12);
        rv::RopeBridge* bridge = MakeBridge({-2, 0, 0}, {2, 0.5f, 0});
        harness->Step(fps / 3);
        PointAt({1, 2.5f});
        harness->Step(fps);
        results.push_back(rope->segments());
        results.push_back(bridge->segments());
    }
    for (std::size_t r = 2; r < results.size(); ++r) {
        ASSERT_EQ(results[r].size(), results[r % 2].size());
        for (std::size_t i = 0; i < results[r].size(); ++i)
            ExpectNear(results[r][i].posNow, results[r % 2][i].posNow, 1e-4f);
    }
    // The ropes did move after the pointer.
    EXPECT_GT(results[0].back().posNow.x, -0.5f);
}

// A rope longer than the gap between its anchors sags between them, held at both ends, and its line
// runs on straight beyond them: back along the start's right axis, on along the end's up axis.
TEST_F(RopeTest, BridgeSagsBetweenItsAnchorsWithStraightEnds) {
    rv::RopeBridge* bridge = MakeBridge({-2, 1, 0}, {2, 1, 0});
    bridge->EndPoint->SetRotation(Quaternion::Euler(0, 0, -90));  // its up axis points right
    Run(4.0);
    const auto& s = bridge->segments();
    ASSERT_EQ(s.size(), 35u);
    ExpectNear(s.front().posNow, {-2, 1}, 1e-5f, "start");
    ExpectNear(s.back().posNow, {2, 1}, 0.02f, "end");
    const auto lowest = std::min_element(s.begin(), s.end(), [](const RopeSegment& a, const RopeSegment& b) {
        return a.posNow.y < b.posNow.y;
    });
    EXPECT_LT(lowest->posNow.y, -1.5f) << "8.5 units of rope over a 4 unit gap hang deep";
    EXPECT_LT(LongestStretch(s, 0.25f), 0.05f);

    const auto* line = bridge->GetComponent<engine::LineRenderer>();
    ASSERT_EQ(line->positionCount(), 4 + 35 + 4);
    EXPECT_EQ(line->startWidth, 0.1f);
    for (int k = 0; k < 4; ++k) {
        // Before the chain, from the farthest in toward the chain.
        const Vector3 p = line->GetPosition(k);
        EXPECT_NEAR(p.x, s.front().posNow.x - 0.25f * static_cast<float>(4 - k), 1e-4f) << k;
        EXPECT_NEAR(p.y, s.front().posNow.y, 1e-4f) << k;
    }
    EXPECT_EQ(line->GetPosition(4), Vector3(s.front().posNow.x, s.front().posNow.y, 0));
    for (int k = 1; k <= 4; ++k) {
        const Vector3 p = line->GetPosition(38 + k);
        EXPECT_NEAR(p.x, 2 + 0.25f * static_cast<float>(k), 1e-4f) << k;
        EXPECT_NEAR(p.y, 1, 1e-4f) << k;
    }
}

// Destroying the end anchor lets the rope go at that end: it swings down and hangs from its start.
TEST_F(RopeTest, BridgeWhoseEndAnchorIsDestroyedHangsFromItsStart) {
    rv::RopeBridge* bridge = MakeBridge({-1, 1, 0}, {1, 1, 0});
    bridge->segmentLength = 12;
    Run(2.0);
    world().Destroy(&bridge->EndPoint->gameObject());
    Run(4.0);
    // The swing dies down: over the next second the free end stays well below the start.
    float highest = -100.0f;
    for (int frame = 0; frame < 60; ++frame) {
        harness->Step();
        highest = std::max(highest, bridge->segments().back().posNow.y);
    }
    const auto& s = bridge->segments();
    ExpectNear(s.front().posNow, {-1, 1}, 1e-5f, "start");
    EXPECT_LT(highest, 1 - 11 * 0.25f * 0.8f) << "the free end hangs below the start";
    EXPECT_EQ(bridge->GetComponent<engine::LineRenderer>()->positionCount(), 4 + 12);
}

// The straight pieces are whole rest lengths: a length below one draws none.
TEST_F(RopeTest, BridgeStraightPiecesCountWholeRestLengths) {
    rv::RopeBridge* bridge = MakeBridge({-1, 0, 0}, {1, 0, 0});
    bridge->segmentLength = 10;
    bridge->addStartStraightLength = 0.2f;
    bridge->addEndStraightLength = 0.74f;
    harness->Step(2);
    EXPECT_EQ(bridge->GetComponent<engine::LineRenderer>()->positionCount(), 0 + 10 + 2);
}

}  // namespace
}  // namespace props_testing
