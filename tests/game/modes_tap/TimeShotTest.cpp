// Time shot: the arrow swings between +45 and -45 degrees (one cycle every 2 s, starting at +45 when the
// scene loads); a release anywhere launches the ball at 8 along the arrow.
#include <cmath>
#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/modes_tap/ModesTapFixture.h"
#include "modes/GModeTimeShot.h"

namespace modes_tap_testing {
namespace {

constexpr const char* kScene = "ModesTapTimeShot";
constexpr float kPi = 3.14159265f;

// The angle of a direction from straight up, counter-clockwise, in degrees.
float AngleFromUp(engine::Vector2 v) {
    return std::atan2(-v.x, v.y) * 180.0f / kPi;
}

float SignedZ(const engine::Object& o) {
    float z = o.transform().localEulerAngles().z;
    return z > 180.0f ? z - 360.0f : z;
}

class TimeShotTest : public ModesTapFixture {
protected:
    void SetUp() override {
        ModesTapFixture::SetUp();
        Load(kScene);
        mode = Get<rv::GModeTimeShot>("Shooter");
        ball = Get<engine::Rigidbody2D>("Ball");
    }
    rv::GModeTimeShot* mode = nullptr;
    engine::Rigidbody2D* ball = nullptr;
};

TEST_F(TimeShotTest, TheArrowSwingsWhileTheBallHangsStill) {
    auto* box = Get<engine::BoxCollider2D>("Shooter");
    EXPECT_TRUE(box->isTrigger());
    EXPECT_FLOAT_EQ(box->size().x, rv::GModeTimeShot::kTriggerSize);
    EXPECT_FLOAT_EQ(box->size().y, rv::GModeTimeShot::kTriggerSize);
    Begin(*mode);
    float lowest = 90.0f, highest = -90.0f;
    while (now() < 2.0) {
        harness->Step();
        const float z = SignedZ(*Find("Arrow"));
        lowest = std::min(lowest, z);
        highest = std::max(highest, z);
    }
    EXPECT_NEAR(lowest, -45.0f, 0.5f);
    EXPECT_NEAR(highest, 45.0f, 0.5f);
    EXPECT_TRUE(ball->isKinematic());
    EXPECT_EQ(ball->position(), (engine::Vector2{0, -2})) << "gravity does not move it";
    EXPECT_TRUE(finishes.empty());
}

TEST_F(TimeShotTest, AReleaseLaunchesTheBallAlongTheArrow) {
    struct Row {
        const char* what;
        double down, up;
        std::optional<float> angle;  // the swing's extreme, when the release falls on one
    };
    const Row rows[] = {
        {"at the first extreme", 0.6, 1.0, -45.0f},
        {"back at the other extreme", 1.5, 2.0, 45.0f},
        {"mid-swing", 0.3, 0.5, std::nullopt},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Restart();
        Load(kScene);
        mode = Get<rv::GModeTimeShot>("Shooter");
        ball = Get<engine::Rigidbody2D>("Ball");
        Begin(*mode);
        // Away from the ball: only the mode's trigger box is under the pointer.
        Play(std::string(R"([{"t": )") + std::to_string(r.down) + R"(, "down": [600, 1100]}, {"t": )" +
             std::to_string(r.up) + R"(, "up": [600, 1100]}])");
        while (finishes.empty() && now() < r.up + 0.5) harness->Step();
        ASSERT_EQ(Keys(), std::vector<std::string>{""});
        EXPECT_EQ(ModeEnds(), std::vector<Json>{EndLine("GModeTimeShot", "Shooter", "")});
        EXPECT_EQ(ball->position(), (engine::Vector2{0, -2})) << "still until the release";

        // Read in the frame of the release, before the next physics step.
        const float arrow = SignedZ(*Find("Arrow"));
        EXPECT_EQ(ball->bodyType(), engine::RigidbodyType2D::Dynamic);
        EXPECT_NEAR(ball->velocity().Magnitude(), 8.0f, 1e-4f);
        EXPECT_NEAR(AngleFromUp(ball->velocity()), arrow, 0.01f);
        if (r.angle) {
            EXPECT_NEAR(arrow, *r.angle, 0.5f);
        }

        harness->StepSeconds(0.3);
        EXPECT_FLOAT_EQ(SignedZ(*Find("Arrow")), arrow) << "the swing stopped";
        EXPECT_GT(ball->angularVelocity(), 0.0f) << "the spin";
        const engine::Vector2 moved = ball->position() - engine::Vector2{0, -2};
        EXPECT_GT(moved.Magnitude(), 1.0f);
        EXPECT_EQ(finishes.size(), 1u);
    }
}

}  // namespace
}  // namespace modes_tap_testing
