// Constant rotation, the orbit and the upright keeper: what each does to its object per second or per
// frame, at more than one frame rate.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/props/PropsFixture.h"
#include "modes/AutoRotate.h"
#include "modes/ForceUpDirect.h"
#include "modes/RotateAround.h"

namespace props_testing {
namespace {

using MotionTest = PropsFixture;

void ExpectSameRotation(Quaternion a, Quaternion b, float tol = 1e-4f) {
    EXPECT_NEAR(std::fabs(Quaternion::Dot(a, b)), 1.0f, tol);
}

// Speed is degrees per second about the object's own axes: a second at any frame rate turns it by
// the speed, in its own frame (after the turn it already had).
TEST_F(MotionTest, AutoRotateTurnsBySpeedPerSecondAboutItsOwnAxes) {
    struct Case {
        const char* name;
        Vector3 speed;
        Vector3 startEuler;
        double seconds;
        Vector3 turn;  // the turn in the object's own frame after `seconds`
    };
    const Case cases[] = {
        {"a quarter turn a second about z", {0, 0, 90}, {}, 1.0, {0, 0, 90}},
        {"backwards, half a second", {0, 0, -90}, {}, 0.5, {0, 0, -45}},
        {"about its own x once turned about z", {90, 0, 0}, {0, 0, 90}, 1.0, {90, 0, 0}},
    };
    for (int fps : {30, 60, 144}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(fps));
            Start(fps);
            Object* o = Make("Wheel");
            o->transform().SetLocalRotation(Quaternion::Euler(c.startEuler));
            o->AddComponent<rv::AutoRotate>()->speed = c.speed;
            harness->Step(static_cast<int>(std::lround(c.seconds * fps)));
            ExpectSameRotation(o->transform().localRotation(),
                               Quaternion::Euler(c.startEuler) * Quaternion::Euler(c.turn));
        }
    }
}

// The orbit turns by AngleSpeed degrees a frame about the target's position, whatever the frame
// rate: the default 10 brings it round in 36 frames, a quarter in 9, at the same distance. Without
// KeepUp it turns with its path; with it, it stays upright.
TEST_F(MotionTest, RotateAroundGoesRoundItsTargetInFramesNotSeconds) {
    for (int fps : {30, 60}) {
        for (bool keepUp : {false, true}) {
            SCOPED_TRACE(std::to_string(fps) + (keepUp ? " keeping up" : " turning"));
            Start(fps);
            Object* centre = Make("Sun", {1, 1, 0});
            Object* moon = Make("Moon", {3, 1, 0});
            auto* orbit = moon->AddComponent<rv::RotateAround>();
            orbit->Target = &centre->transform();
            orbit->KeepUp = keepUp;
            ASSERT_EQ(orbit->AngleSpeed, 10.0f);
            harness->Step(9);
            ExpectNear(moon->transform().position().xy(), {1, 3}, 1e-4f, "a quarter");
            ExpectSameRotation(moon->transform().rotation(),
                               keepUp ? Quaternion::Identity() : Quaternion::Euler(0, 0, 90));
            for (int frame = 9; frame < 36; ++frame) {
                harness->Step();
                EXPECT_NEAR(Vector3::Distance(moon->transform().position(), centre->transform().position()), 2.0f,
                            1e-4f);
            }
            ExpectNear(moon->transform().position().xy(), {3, 1}, 1e-4f, "a full circle");
            ExpectSameRotation(moon->transform().rotation(), Quaternion::Identity());
        }
    }
}

// A moving target: the orbit goes round where the target is now.
TEST_F(MotionTest, RotateAroundFollowsAMovingTarget) {
    Object* centre = Make("Sun", {0, 0, 0});
    Object* moon = Make("Moon", {1, 0, 0});
    auto* orbit = moon->AddComponent<rv::RotateAround>();
    orbit->Target = &centre->transform();
    orbit->AngleSpeed = 90;
    harness->Step();
    ExpectNear(moon->transform().position().xy(), {0, 1}, 1e-4f);
    centre->transform().SetPosition({0, 2, 0});
    harness->Step();
    ExpectNear(moon->transform().position().xy(), {1, 2}, 1e-4f);
}

// A child of a turning wheel keeps upright: after every frame it is unturned in the world, while it
// goes round with the wheel.
TEST_F(MotionTest, ForceUpDirectKeepsAChildOfATurningParentUpright) {
    Object* wheel = Make("Wheel");
    wheel->AddComponent<rv::AutoRotate>()->speed = {0, 0, 120};
    Object* seat = Make("Seat", {2, 0, 0}, wheel);
    seat->AddComponent<rv::ForceUpDirect>();
    for (int frame = 0; frame < 90; ++frame) {
        harness->Step();
        ExpectSameRotation(seat->transform().rotation(), Quaternion::Identity());
        EXPECT_NEAR(seat->transform().position().Magnitude(), 2.0f, 1e-4f);
    }
    ExpectNear(seat->transform().position().xy(), {2 * std::cos(3.14159265f), 2 * std::sin(3.14159265f)}, 1e-3f,
               "half round after 1.5 s");
}

// A body spun by a push is put upright again after every frame: its angle stays within a hair of 0,
// where without the keeper it would turn on.
TEST_F(MotionTest, ForceUpDirectHoldsASpinningBodyUpright) {
    for (bool kept : {true, false}) {
        SCOPED_TRACE(kept ? "kept" : "free");
        Start(60);
        Object* crate = Make("Crate", {0, 0, 0});
        auto* body = crate->AddComponent<engine::Rigidbody2D>();
        body->SetGravityScale(0);
        crate->AddComponent<engine::BoxCollider2D>();
        if (kept) crate->AddComponent<rv::ForceUpDirect>();
        harness->Step();
        body->SetAngularVelocity(360);
        body->AddTorque(5, engine::ForceMode2D::Impulse);
        float worst = 0.0f;
        for (int frame = 0; frame < 60; ++frame) {
            harness->Step();
            const float z = crate->transform().eulerAngles().z;
            worst = std::max(worst, std::fabs(z > 180 ? z - 360 : z));
        }
        if (kept)
            EXPECT_LT(worst, 1e-3f);
        else
            EXPECT_GT(worst, 90.0f);
    }
}

}  // namespace
}  // namespace props_testing
