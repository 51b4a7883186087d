// The drag-move mode played on its fixture scene: a piece at (0, -3), SlotA (key "a", first) at (0, 2)
// and SlotB (key "b") at (1.6875, -1.5), m_DistanceClose 2. The slots lie out of each other's reach,
// since a piece gliding to one target through the reach of an earlier one is taken by that one.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "game/modes_drag/DragModeFixture.h"
#include "modes/GModeDragMove.h"

namespace modes_drag_testing {
namespace {

const Vector3 kHome{0, -3, 0};
const Vector3 kSlotA{0, 2, 0};
const Vector3 kSlotB{1.6875f, -1.5f, 0};

class DragMoveTest : public DragModeFixture {
protected:
    // A new run on a freshly loaded scene.
    void Fresh() {
        Restart();
        mode = Load<rv::GModeDragMove>("DragMove", "Piece");
        ASSERT_NE(mode, nullptr);
    }
    Vector3 Piece() { return mode->transform().position(); }
    void MoveTarget(const std::string& name, Vector3 to) { Find(name)->transform().SetPosition(to); }

    rv::GModeDragMove* mode = nullptr;
};

TEST_F(DragMoveTest, ADropSettlesOnTheFirstTargetInReachOrSlidesHome) {
    struct Case {
        const char* name;
        Vector3 slotB;
        Vector3 drop;
        std::optional<std::string> key;
        Vector3 rest;
    };
    const Vector3 slotBNearA{0.5625f, 1, 0};
    const Case cases[] = {
        {"exactly m_DistanceClose below SlotA", kSlotB, {0, 0, 0}, "a", kSlotA},
        {"1/32 beyond reach of both", kSlotB, {0, -0.03125f, 0}, std::nullopt, kHome},
        {"in reach of SlotB only", kSlotB, {1.6875f, -1, 0}, "b", kSlotB},
        {"in reach of both, nearer SlotB", slotBNearA, {0.5625f, 1.25f, 0}, "a", kSlotA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(Fresh());
        ASSERT_TRUE(mode->StartDisable);
        MoveTarget("SlotB", c.slotB);
        Begin(*mode);
        Play(Drop(kHome, {c.drop}));
        Run(2.5);

        EXPECT_LT(PlaneDistance(Piece(), c.rest), c.key ? 0.1f : 1e-3f);
        EXPECT_EQ(mode->enabled(), !c.key) << "a finished mode is switched off";
        EXPECT_EQ(keys, c.key ? std::vector<std::string>{*c.key} : std::vector<std::string>{});
        ExpectTraces("GModeDragMove", "Piece", c.key);
        EXPECT_EQ(Sounds(), std::vector<std::string>{"Common:button2"}) << "the grab";
        EXPECT_EQ(Vibrations(), (c.key ? std::vector<int>{1, 2} : std::vector<int>{1}));
    }
}

TEST_F(DragMoveTest, ComingInReachMidDragTakesThePieceFromTheFinger) {
    ASSERT_NO_FATAL_FAILURE(Fresh());
    Begin(*mode);
    // Left clear of SlotB's reach, up into SlotA's (from y = 0.19 on), and on out of it to the top right.
    Json path = Json::array();
    for (Vector3 p :
         {kHome, Vector3{-0.84375f, -3, 0}, Vector3{-0.84375f, 1, 0}, Vector3{1.96875f, 3.5f, 0}}) {
        const Vector2 s = ScreenOf(p);
        path.push_back(Json::array({s.x, s.y}));
    }
    Play(Json::array({Json{{"t", 0.1}, {"path", path}, {"seconds", 1.2}}}));
    float highest = Piece().y;
    Run(2.0, [&] { highest = std::max(highest, Piece().y); });
    EXPECT_EQ(keys, std::vector<std::string>{"a"});
    EXPECT_LT(highest, kSlotA.y + 0.01f) << "never followed the finger past the slot";
    EXPECT_LT(PlaneDistance(Piece(), kSlotA), 0.1f) << "the finger went on out of reach";
    ExpectTraces("GModeDragMove", "Piece", "a");
}

// LerpSpeed 0 leaves a captured piece where it was dropped, at (0, 0), so the finish test is seen alone.
TEST_F(DragMoveTest, FinishNeedsLessThanATenthFromTheCapturingTarget) {
    struct Case {
        float slotY;
        bool finished;
    };
    for (const Case& c : {Case{0.1f, false}, Case{0.09375f, true}}) {
        SCOPED_TRACE(c.slotY);
        ASSERT_NO_FATAL_FAILURE(Fresh());
        mode->LerpSpeed = 0.0f;
        MoveTarget("SlotA", {0, c.slotY, 0});
        Begin(*mode);
        Json steps = Drop(kHome, {{0, 0, 0}});
        // A second gesture tries to pull the piece back down; a capture in reach cuts it off.
        Append(steps, Drop({0, 0, 0}, {{0, -2, 0}}, 1.2));
        Play(steps);
        Run(2.5);
        EXPECT_EQ(keys, c.finished ? std::vector<std::string>{"a"} : std::vector<std::string>{});
        EXPECT_EQ(Piece().x, 0.0f);
        EXPECT_EQ(Piece().y, 0.0f) << "neither glided home nor dragged away";
    }
}

// With LockY the piece keeps y = -3 whatever the finger does, and distances are measured from there.
// m_DistanceClose 1 keeps SlotB, moved near that line, out of reach of the piece at home.
TEST_F(DragMoveTest, LockYMovesOnlyAlongXAndMeasuresWithTheLockedY) {
    struct Case {
        const char* name;
        Vector3 slotB;
        std::optional<std::string> key;
    };
    const Case cases[] = {
        {"SlotB 0.75 above the line: captured, never within 0.1", {1.6875f, -2.25f, 0}, std::nullopt},
        {"SlotB 1/16 above the line: settles", {1.6875f, -2.9375f, 0}, "b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(Fresh());
        mode->LockY = true;
        mode->m_DistanceClose = 1.0f;
        MoveTarget("SlotB", c.slotB);
        Begin(*mode);
        // The finger goes up and right, 1.5 above the line.
        Play(Drop(kHome, {{1.6875f, -1.5f, 0}}));
        Run(2.5);
        EXPECT_EQ(keys, c.key ? std::vector<std::string>{*c.key} : std::vector<std::string>{});
        EXPECT_EQ(Piece().y, -3.0f);
        EXPECT_EQ(Piece().x, 1.6875f) << "held by its capture, not sent home";
        EXPECT_EQ(mode->enabled(), !c.key);
    }
}

}  // namespace
}  // namespace modes_drag_testing
