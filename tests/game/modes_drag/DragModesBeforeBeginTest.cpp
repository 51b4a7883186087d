// What a drag does to each drag mode's object before the mode has begun.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "game/modes_drag/DragModeFixture.h"
#include "modes/GModeBase.h"

namespace modes_drag_testing {
namespace {

using DragModesBeforeBeginTest = DragModeFixture;

// The first three switch themselves off when created; the mask show does not, and level content keeps
// it out of reach instead.
TEST_F(DragModesBeforeBeginTest, OnlyTheMaskShowFollowsADragBeforeBegin) {
    struct Case {
        const char* scene;
        const char* object;
        Vector3 press, stop;
        bool reacts;
    };
    const Case cases[] = {
        {"DragMove", "Piece", {0, -3, 0}, {0, -2, 0}, false},
        {"DragAway", "Lid", {0, -1, 0}, {0, 0, 0}, false},
        {"DragRotate", "Dial", {0.5625f, 0, 0}, {0.5625f, 1, 0}, false},
        {"MaskShow", "Lens", {0, -3, 0}, {0, -2, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        Restart();
        auto* mode = Load<rv::GModeBase>(c.scene, c.object);
        ASSERT_NE(mode, nullptr);
        EXPECT_EQ(mode->enabled(), c.reacts);
        const engine::Transform& t = mode->transform();
        const Vector3 position = t.position();
        const engine::Quaternion rotation = t.rotation();
        Play(Drop(c.press, {c.stop}));
        Run(1.0);
        const bool moved = PlaneDistance(t.position(), position) > 0.5f || !(t.rotation() == rotation);
        EXPECT_EQ(moved, c.reacts);
        EXPECT_TRUE(harness->TraceEvents("mode_begin").empty());
        EXPECT_TRUE(Sounds().empty());
    }
}

}  // namespace
}  // namespace modes_drag_testing
