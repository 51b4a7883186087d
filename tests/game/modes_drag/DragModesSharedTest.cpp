// What the four drag modes share through their base: the setup problems logged when they are created,
// and the grab, whose feedback each mode gives its own way.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/modes_drag/DragModeFixture.h"
#include "modes/GModeBase.h"

namespace modes_drag_testing {
namespace {

using DragModesSharedTest = DragModeFixture;

// Loose: a drag move whose first target is not set. Bare: a drag away without a collider. Blind: a
// mask show without its window and with its second point not set. Dial: a drag rotate whose only
// collider is on an inactive child, which is enough.
TEST_F(DragModesSharedTest, EachModesSetupProblemsAreLoggedOnceWhenCreated) {
    sceneName = "DragSetupFaults";
    ASSERT_TRUE(harness->engine().scenes().LoadSceneNow(sceneName));
    harness->Step();
    std::vector<std::string> errors = log.Messages(engine::LogType::Error);
    std::sort(errors.begin(), errors.end());
    EXPECT_EQ(errors,
              (std::vector<std::string>{
                  "GModeDragAway 'Bare': no collider on the object or below it: it can never be dragged",
                  "GModeDragMove 'Loose': target 0 is not set and can never be reached",
                  "GModeMaskShow 'Blind': no m_MaskCollider: no point can be found",
                  "GModeMaskShow 'Blind': target point 1 is not set",
              }));
    EXPECT_TRUE(log.Messages(engine::LogType::Warning).empty());
    log.Clear();
}

// One drop that reaches no target, point or angle: the grab's sound and vibrations of each mode.
TEST_F(DragModesSharedTest, TheGrabGivesEachModesOwnFeedback) {
    struct Case {
        const char* scene;
        const char* object;
        Vector3 press, stop;
        std::vector<std::string> sounds;
        bool vibrates;  // all of strength 1
    };
    const Case cases[] = {
        {"DragMove", "Piece", {0, -3, 0}, {-1.125f, -3, 0}, {"Common:button2"}, true},
        {"DragAway", "Lid", {0, -1, 0}, {0, -0.5f, 0}, {"Common:button2"}, true},
        {"DragRotate", "Dial", {0.5625f, 0, 0}, {0.5625f, 1, 0}, {"Common:button2"}, true},
        {"MaskShow", "Lens", {0, -3, 0}, {0, -2, 0}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        Restart();
        auto* mode = Load<rv::GModeBase>(c.scene, c.object);
        ASSERT_NE(mode, nullptr);
        Begin(*mode);
        Play(Drop(c.press, {c.stop}));
        Run(1.0);
        EXPECT_TRUE(keys.empty());
        EXPECT_EQ(Sounds(), c.sounds);
        const std::vector<int> vibrations = Vibrations();
        EXPECT_EQ(!vibrations.empty(), c.vibrates);
        EXPECT_TRUE(std::all_of(vibrations.begin(), vibrations.end(), [](int v) { return v == 1; }));
    }
}

}  // namespace
}  // namespace modes_drag_testing
