// The drag-away mode played on its fixture scene: a lid at (0, -1), m_DistanceAway 2.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "game/modes_drag/DragModeFixture.h"
#include "modes/GModeDragAway.h"

namespace modes_drag_testing {
namespace {

// Distances are measured from here, so a release at y = 1 is exactly 2 away.
const Vector3 kHome{0, -1, 0};

class DragAwayTest : public DragModeFixture {
protected:
    // Each case gets its own run, so keys, traces, sounds and vibrations start empty. The mode is
    // loaded after the restart, and a pointer from the run before must not be used again.
    void Fresh() {
        Restart();
        mode = Load<rv::GModeDragAway>("DragAway", "Lid");
        ASSERT_NE(mode, nullptr);
    }
    Vector3 Lid() { return mode->transform().position(); }

    rv::GModeDragAway* mode = nullptr;
};

// Only the place of the release counts; the finger's stops are held 0.3 s each.
TEST_F(DragAwayTest, TheReleasePointDecides) {
    struct Case {
        const char* name;
        std::vector<Vector3> stops;
        bool lockX;
        bool finished;
    };
    // The limit itself counts: from -1 to 1 is 2 and finishes, while 0.96875 gives 1.96875 and
    // does not. With LockX the sideways pull of 2.25 leaves x at 0, so the lid gets no distance
    // from it.
    const Case cases[] = {
        {"released exactly m_DistanceAway up", {{0, 1, 0}}, false, true},
        {"released 1/32 short", {{0, 0.96875f, 0}}, false, false},
        {"held 3 away, brought back to 1 and released", {{0, 2, 0}, {0, 0, 0}}, false, false},
        {"pulled 2.25 sideways with LockX", {{2.25f, -1, 0}}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An ASSERT inside Fresh leaves only Fresh; this wrapper ends the test too, before a null
        // mode is used.
        ASSERT_NO_FATAL_FAILURE(Fresh());
        mode->LockX = c.lockX;
        Begin(*mode);
        Play(Drop(kHome, c.stops));
        bool endedWhileHeld = false;
        // The finger lifts at `release`.
        const double release = 0.3 + 0.3 * static_cast<double>(c.stops.size());
        // Stops 0.05 s before the lift, with the probe looking after each frame for a key that
        // came too early.
        Run(release - 0.05, [&] { endedWhileHeld = endedWhileHeld || !keys.empty(); });
        EXPECT_FALSE(endedWhileHeld) << "never judged during a drag";
        // Covers the lift and leaves time for the glide home.
        Run(2.0);

        EXPECT_EQ(keys, c.finished ? std::vector<std::string>{""} : std::vector<std::string>{});
        if (c.finished) {
            EXPECT_EQ(Lid().y, 1.0f) << "stays where it was let go";
        } else {
            EXPECT_LT(PlaneDistance(Lid(), kHome), 1e-3f) << "glides home";
        }
        EXPECT_EQ(Lid().x, 0.0f);
        ExpectTraces("GModeDragAway", "Lid", c.finished ? std::optional<std::string>("") : std::nullopt);
        EXPECT_EQ(Sounds(), std::vector<std::string>{"Common:button2"});
        // Strength 1 comes in every case, strength 2 only when the mode finishes.
        EXPECT_EQ(Vibrations(), (c.finished ? std::vector<int>{1, 2} : std::vector<int>{1}));
    }
}

}  // namespace
}  // namespace modes_drag_testing
