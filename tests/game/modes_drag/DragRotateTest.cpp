// The drag-rotate mode played on its fixture scene: a dial at the origin, turned by a finger circling
// it at radius 0.8; target -90 degrees, m_AngleClose 2.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "game/modes_drag/DragModeFixture.h"
#include "modes/GModeDragRotate.h"

namespace modes_drag_testing {
namespace {

class DragRotateTest : public DragModeFixture {
protected:
    void Fresh() {
        Restart();
        mode = Load<rv::GModeDragRotate>("DragRotate", "Dial");
        ASSERT_NE(mode, nullptr);
    }

    // A finger that presses on the dial at `fromDeg` (degrees about its centre) and circles it to
    // `toDeg` at one degree a frame, then lets go.
    Json Circle(float fromDeg, float toDeg) {
        Json points = Json::array();
        const float step = toDeg > fromDeg ? 5.0f : -5.0f;
        for (float a = fromDeg;; a += step) {
            if ((step > 0 && a > toDeg) || (step < 0 && a < toDeg)) a = toDeg;
            const float r = a * std::numbers::pi_v<float> / 180.0f;
            const Vector3 p =
                engine::Camera::main()->WorldToScreenPoint({0.8f * std::cos(r), 0.8f * std::sin(r), 0});
            points.push_back(Json::array({p.x, p.y}));
            if (a == toDeg) break;
        }
        return Json::array(
            {Json{{"t", 0.1}, {"path", points}, {"seconds", std::fabs(toDeg - fromDeg) / 60.0f}}});
    }

    // Degrees between the dial's rotation and a turn of `deg` about z.
    float AngleTo(float deg) {
        return engine::Quaternion::Angle(mode->transform().rotation(), engine::Quaternion::Euler(0, 0, deg));
    }

    rv::GModeDragRotate* mode = nullptr;
};

// The dial lags the finger by the few degrees the finger moves before the drag begins.
TEST_F(DragRotateTest, MinusNinetyIsReachedFromEitherSide) {
    struct Case {
        const char* name;
        float fromDeg, toDeg;
        bool finished;
    };
    const Case cases[] = {
        {"clockwise, on past the target to -130", 0, -130, true},
        {"counterclockwise the long way, on to 300", 0, 300, true},
        {"clockwise, let go at -70", 0, -70, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(Fresh());
        Begin(*mode);
        Play(Circle(c.fromDeg, c.toDeg));
        const float seconds = std::fabs(c.toDeg - c.fromDeg) / 60.0f;
        Run(seconds + 0.3);
        const engine::Quaternion released = mode->transform().rotation();
        Run(1.5);

        EXPECT_EQ(keys, c.finished ? std::vector<std::string>{""} : std::vector<std::string>{});
        if (c.finished) {
            EXPECT_LT(AngleTo(-90), 0.2f) << "taken from the finger and turned onto the target";
        } else {
            EXPECT_GT(AngleTo(-90), 10.0f);
            EXPECT_LT(AngleTo(-70), 10.0f) << "follows the finger";
            EXPECT_EQ(mode->transform().rotation(), released) << "rests where it was let go";
            EXPECT_TRUE(mode->enabled());
        }
        ExpectTraces("GModeDragRotate", "Dial", c.finished ? std::optional<std::string>("") : std::nullopt);
        EXPECT_EQ(Sounds(), std::vector<std::string>{"Common:button2"});
        const std::vector<int> vibrations = Vibrations();
        ASSERT_GT(vibrations.size(), 20u) << "one for each drag event";
        EXPECT_EQ(vibrations.back(), c.finished ? 2 : 1);
    }
}

}  // namespace
}  // namespace modes_drag_testing
