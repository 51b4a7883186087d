// A dragged object stays where a finger can take it again: dragged past the screen's edges (the
// fixture screen is 720 x 1280 pixels, 160 a world unit) or under a UI element, its pivot stops short.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/math/Rect.h"
#include "game/modes_drag/DragModeFixture.h"
#include "modes/GModeDragBase.h"
#include "modes/GModeDragGlide.h"
#include "modes/GModeMaskShow.h"

namespace modes_drag_testing {
namespace {

constexpr float kMargin = rv::GModeDragBase::kReachMargin;
constexpr float kWidth = 720;
constexpr float kHeight = 1280;
const Vector3 kSpotA{-1.125f, 1, 0};

class DragReachTest : public DragModeFixture {
protected:
    template <class Mode>
    Mode* Fresh(const std::string& scene, const std::string& object) {
        Restart();
        Mode* mode = Load<Mode>(scene, object);
        if (mode) Begin(*mode);
        return mode;
    }
    static Vector2 Shown(const engine::Transform& t) {
        const Vector3 s = engine::Camera::main()->WorldToScreenPoint(t.position());
        return {s.x, s.y};
    }
    // At least the margin inside every edge of the screen.
    static bool InReach(Vector2 p) {
        const float e = 1e-3f;
        return p.x >= kMargin - e && p.x <= kWidth - kMargin + e && p.y >= kMargin - e &&
               p.y <= kHeight - kMargin + e;
    }
    // The steps of a second gesture that presses at `press` (screen pixels) and brings what it takes
    // onto `to`, held there `hold` seconds.
    Json Regrab(Vector2 press, Vector3 to, double at, double hold) {
        const Vector2 lift{0.0f, kThresholdMove};
        return Json::array({Raw("down", at, press), Raw("move", at + 0.1, press + lift),
                            Raw("move", at + 0.2, ScreenOf(to) + lift),
                            Raw("up", at + 0.2 + hold, ScreenOf(to) + lift)});
    }
};

// The finger goes far past an edge (or a corner) in one move and holds there 0.3 s, then lets go.
TEST_F(DragReachTest, PastTheScreensEdgeThePivotStopsAMarginInside) {
    struct Case {
        const char* name;
        const char* scene;
        const char* object;
        Vector3 home, stop;
        Vector2 kept;                    // where it shows while held
        std::optional<std::string> key;  // after the release
        bool restsHome;                  // else it rests where it was kept
        bool lockY = false;
    };
    // clang-format off
    const Case cases[] = {
        {"mask show, off the right", "MaskShow", "Lens", {0, -3, 0}, {3.375f, -3, 0},
            {kWidth - kMargin, 160}, std::nullopt, false},
        {"mask show, off the left", "MaskShow", "Lens", {0, -3, 0}, {-3.375f, -3, 0},
            {kMargin, 160}, std::nullopt, false},
        {"mask show, off the bottom", "MaskShow", "Lens", {0, -3, 0}, {0, -4.5f, 0},
            {360, kMargin}, std::nullopt, false},
        {"mask show, off the top right corner", "MaskShow", "Lens", {0, -3, 0}, {3.375f, 4.5f, 0},
            {kWidth - kMargin, kHeight - kMargin}, std::nullopt, false},
        {"drag away, off the bottom: far enough", "DragAway", "Lid", {0, -1, 0}, {0, -4.5f, 0},
            {360, kMargin}, "", false},
        // Kept 1.95 from home, short of the distance 2, but the finger took it 3.375 away.
        {"drag away with LockY, up off the top right: thrown far enough", "DragAway", "Lid", {0, -1, 0},
            {3.375f, 4.5f, 0}, {kWidth - kMargin, 480}, "", false, true},
        {"drag move, off the left: no target, home", "DragMove", "Piece", {0, -3, 0}, {-3.375f, -3, 0},
            {kMargin, 160}, std::nullopt, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* mode = Fresh<rv::GModeBase>(c.scene, c.object);
        ASSERT_NE(mode, nullptr);
        if (c.lockY) dynamic_cast<rv::GModeDragGlide&>(*mode).LockY = true;
        const engine::Transform& t = mode->transform();
        Play(Drop(c.home, {c.stop}));
        bool left = false;
        bool unlocked = false;
        // The finger lifts at 0.6 s.
        Run(0.55, [&] {
            left = left || !InReach(Shown(t));
            unlocked = unlocked || (c.lockY && t.position().y != c.home.y);
        });
        EXPECT_FALSE(left) << "out of reach while held";
        EXPECT_FALSE(unlocked) << "the locked y moved";
        EXPECT_NEAR(Shown(t).x, c.kept.x, 0.01f);
        EXPECT_NEAR(Shown(t).y, c.kept.y, 0.01f);
        EXPECT_EQ(t.position().z, 0.0f) << "keeps its depth";
        Run(2.0);
        EXPECT_EQ(keys, c.key ? std::vector<std::string>{*c.key} : std::vector<std::string>{});
        if (c.restsHome) {
            EXPECT_LT(PlaneDistance(t.position(), c.home), 1e-3f);
        } else {
            EXPECT_NEAR(Shown(t).x, c.kept.x, 0.01f);
            EXPECT_NEAR(Shown(t).y, c.kept.y, 0.01f);
        }
    }
}

// The lost lens: dragged off the screen and let go, it is taken again where it shows and finds SpotA.
TEST_F(DragReachTest, AnObjectLetGoPastTheEdgeCanBeTakenAgain) {
    auto* mode = Fresh<rv::GModeMaskShow>("MaskShow", "Lens");
    ASSERT_NE(mode, nullptr);
    mode->m_CheckAnyFinish = true;
    Play(Drop({0, -3, 0}, {{3.375f, -3, 0}}));
    Run(1.0);
    // On screen, just inside the right edge.
    Play(Regrab({kWidth - kMargin, 160}, kSpotA, 0.1, 1.3));
    Run(2.0);
    EXPECT_EQ(keys, std::vector<std::string>{""});
    EXPECT_LT(PlaneDistance(mode->transform().position(), kSpotA), 0.1f);
}

// "Corner" is a UI image over the top right 200 x 200 pixels. The finger slides from the lens up past
// that corner of the screen: the pivot never goes under the image, and the lens can be taken again.
TEST_F(DragReachTest, ThePivotStaysOutFromUnderUi) {
    auto* mode = Fresh<rv::GModeMaskShow>("MaskShowHud", "Lens");
    ASSERT_NE(mode, nullptr);
    const engine::Rect corner{520, 1080, 200, 200};
    Json path = Json::array({Json::array({360, 160}), Json::array({360, 175}), Json::array({900, 1360})});
    Play(Json::array({Json{{"t", 0.1}, {"path", path}, {"seconds", 1.0}}}));
    bool under = false;
    bool left = false;
    Run(1.5, [&] {
        under = under || corner.Contains(Shown(mode->transform()));
        left = left || !InReach(Shown(mode->transform()));
    });
    EXPECT_FALSE(under) << "went under the UI image";
    EXPECT_FALSE(left) << "out of reach";
    const Vector2 rest = Shown(mode->transform());
    EXPECT_GT(rest.y, corner.y - 40) << "came up to the image, x " << rest.x << " y " << rest.y;

    Play(Regrab({std::round(rest.x), std::round(rest.y)}, kSpotA, 0.1, 1.3));
    Run(2.0);
    EXPECT_EQ(keys, std::vector<std::string>{""});
}

}  // namespace
}  // namespace modes_drag_testing
