// The roll variant on its fixture scene: a jar at the origin (a kinematic body with round walls of
// radius 1.66, three baffles and a pointer circle) whose hidden picture is a disc of 148 pixels, with six
// balls (GModeEraseBall) inside.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Texture2D.h"
#include "game/modes_erase/EraseModeFixture.h"
#include "modes/GModeEraseBall.h"
#include "modes/GModeEraseRoll.h"

namespace modes_erase_testing {
namespace {

class EraseRollTest : public EraseModeFixture {
protected:
    void Fresh() {
        Restart();
        roll = Load<rv::GModeEraseRoll>("EraseRoll", "Jar");
        ASSERT_NE(roll, nullptr);
    }

    // A finger that presses inside the jar at `fromDeg` about its centre, `r` from it, and circles it
    // `turns` times counterclockwise over `seconds`.
    static Json Circle(double t, float fromDeg, float turns, float r, double seconds) {
        std::vector<Vector2> points;
        const int steps = static_cast<int>(std::fabs(turns) * 72.0f);
        for (int k = 0; k <= steps; ++k) {
            const float a = (fromDeg + 360.0f * turns * static_cast<float>(k) / static_cast<float>(steps)) *
                            std::numbers::pi_v<float> / 180.0f;
            points.push_back(ScreenOf({r * std::cos(a), r * std::sin(a), 0}));
        }
        return Path(t, points, seconds);
    }

    float JarAngle() const { return roll->transform().eulerAngles().z; }

    std::vector<rv::GModeEraseBall*> Balls() {
        return roll->gameObject().GetComponentsInChildren<rv::GModeEraseBall>();
    }

    rv::GModeEraseRoll* roll = nullptr;
};

// Before Begin the picture is hidden, the jar does not follow a finger and the balls bring nothing
// out, however they roll.
TEST_F(EraseRollTest, BeforeBeginThePictureStaysHiddenAndTheJarStill) {
    ASSERT_NO_FATAL_FAILURE(Fresh());
    AddRendering();
    EXPECT_FALSE(roll->enabled());
    const std::vector<engine::Color32> work = roll->workingTexture()->GetPixels32();
    for (engine::Color32 c : work) ASSERT_EQ(c.a, 0);
    const float angle = JarAngle();
    Play(Json::array({Circle(0.1, -90, 1, 1.2f, 3.0)}));
    Run(3.5);
    EXPECT_FLOAT_EQ(JarAngle(), angle);
    EXPECT_EQ(roll->erasedPixels(), 0.0f);
    for (rv::GModeEraseBall* ball : Balls()) EXPECT_FALSE(ball->revealing());
    // Above the star's left arm, the jar's dark back shows through the hidden picture.
    const engine::Color32 back = ScreenAt({-0.5f, 0.5f, 0});
    EXPECT_LT(back.r, 90);
    EXPECT_LT(back.g, 100);
}

// Begun but never turned, the balls lie where they settled: none leaves its place in the picture, so
// nothing is brought out.
TEST_F(EraseRollTest, BallsAtRestBringNothingOut) {
    ASSERT_NO_FATAL_FAILURE(Fresh());
    Run(2.0);
    Begin(*roll);
    Run(2.0);
    EXPECT_EQ(roll->erasedPixels(), 0.0f);
    EXPECT_TRUE(keys.empty());
}

// A jar without a body is turned by its transform; its balls stay physics bodies of their own: a turn
// never carries them, so in every frame each ball is drawn where its body is.
TEST_F(EraseRollTest, TheTurnOfTheJarDoesNotCarryItsBalls) {
    ASSERT_NO_FATAL_FAILURE(Fresh());
    harness->engine().world().DestroyImmediate(roll->gameObject().GetComponent<engine::Rigidbody2D>());
    Run(1.0);
    Begin(*roll);
    Play(Json::array({Circle(0.1, -90, 0.5f, 1.2f, 2.0)}));
    float worst = 0;
    Run(2.5, [&] {
        for (rv::GModeEraseBall* ball : Balls()) {
            const auto* body = ball->gameObject().GetComponent<engine::Rigidbody2D>();
            worst = std::max(worst, (ball->transform().position().xy() - body->position()).Magnitude());
        }
    });
    EXPECT_GT(std::fabs(JarAngle()), 90.0f) << "the finger turned the jar";
    EXPECT_LT(worst, 1e-4f);
    EXPECT_GT(roll->erasedPixels(), 0.0f);
}

}  // namespace
}  // namespace modes_erase_testing
