#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/input/Touch.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/RenderModule.h"
#include "engine/view/Camera.h"
#include "support/EngineHarness.h"
#include "support/LogCapture.h"

namespace props_testing {

using engine::Object;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

// Scene props on objects made in code or in the fixture scenes (tests/fixtures/props), headless, with
// 2D physics at the project's fixed step (0.02 s). The main camera is orthographic with size 4 on the
// 720 x 1280 screen: 160 screen pixels a world unit, the world origin at screen (360, 640).
class PropsFixture : public ::testing::Test {
protected:
    static constexpr float kPixelsPerUnit = 160.0f;

    testing_support::LogCapture log;
    std::unique_ptr<testing_support::EngineHarness> harness;
    engine::RenderModule* render = nullptr;

    void SetUp() override { Start(60); }

    // A new run at `fps` frames a second.
    void Start(int fps) {
        render = nullptr;
        harness.reset();
        harness = std::make_unique<testing_support::EngineHarness>(
            std::string(RV_TEST_FIXTURES) + "/props", fps);
        harness->engine().assets().AddFallbackRoot(RV_TEST_FIXTURES);
        engine::PhysicsModule::Of(harness->engine());
    }

    // Nothing logs a warning or an error unless the case reads and clears it.
    void TearDown() override {
        for (engine::LogType type : {engine::LogType::Error, engine::LogType::Warning})
            for (const std::string& m : log.Messages(type)) ADD_FAILURE() << m;
    }

    engine::World& world() { return harness->engine().world(); }

    Object* Make(const std::string& name, Vector3 position = {}, Object* parent = nullptr) {
        Object* o = world().CreateObject(name, parent ? &parent->transform() : nullptr);
        o->transform().SetPosition(position);
        return o;
    }

    Object* MakeCamera() {
        Object* cam = Make("Main Camera", {0, 0, -10});
        cam->SetTag("MainCamera");
        auto* c = cam->AddComponent<engine::Camera>();
        c->orthographic = true;
        c->orthographicSize = 4.0f;
        return cam;
    }

    // Puts the pointer (the mouse, not pressed) over a world point.
    void PointAt(Vector2 world) {
        harness->engine().input().Push({engine::PointerInput::Kind::Move, 0, ScreenOf(world)});
    }
    static Vector2 ScreenOf(Vector2 world) {
        return {360.0f + world.x * kPixelsPerUnit, 640.0f + world.y * kPixelsPerUnit};
    }

    double Now() { return harness->engine().time().unscaledTime; }
    void Run(double seconds) { harness->StepSeconds(seconds); }

    // Draws every frame from now on, so that the screen can be read and saved.
    void AddRendering() {
        auto m = std::make_unique<engine::RenderModule>(harness->engine());
        render = m.get();
        harness->engine().AddModule(std::move(m));
    }
    engine::Color32 ScreenAt(Vector2 world) const {
        const Vector2 p = ScreenOf(world);
        return render->screen().GetPixel32(static_cast<int>(p.x), static_cast<int>(p.y));
    }
    // Pictures go to $RV_PROPS_SHOTS when it is set (for looking at), else to a temporary folder.
    void Save(const std::string& name) {
        const char* dir = std::getenv("RV_PROPS_SHOTS");
        const std::filesystem::path folder = dir ? std::filesystem::path(dir) : shots.path();
        std::string error;
        EXPECT_TRUE(render->SaveScreenshot(folder / (name + ".png"), error)) << error;
    }

    testing_support::TempDir shots;
};

inline void ExpectNear(Vector2 actual, Vector2 expected, float tol, const std::string& what = {}) {
    EXPECT_NEAR(actual.x, expected.x, tol) << what << " x";
    EXPECT_NEAR(actual.y, expected.y, tol) << what << " y";
}

}  // namespace props_testing
