#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "dialogue/ObjectReference.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/ScriptedInput.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/RenderModule.h"
#include "engine/scene/SceneManager.h"
#include "engine/view/Camera.h"
#include "game/core/GameTestFixture.h"
#include "modes/GModeBase.h"

namespace modes_erase_testing {

using engine::Json;
using engine::Vector2;
using engine::Vector3;

// An erase-mode fixture scene played headless: scripted pointer steps go through the real input,
// physics and frame loop. The fixture cameras are orthographic with size 4 on the 720 x 1280 screen:
// 160 screen pixels a world unit, the world origin at screen (360, 640).
class EraseModeFixture : public game_testing::GameFixture {
protected:
    static constexpr float kPixelsPerUnit = 160.0f;

    void SetUp() override {
        GameFixture::SetUp();
        AddRoots();
    }

    // A new run (engine, trace, recorded keys) for the next case of a table.
    void Restart() {
        Start();
        AddRoots();
        keys.clear();
        render = nullptr;
    }

    // A scene problem or a mode's complaint shows here first.
    void TearDown() override {
        for (engine::LogType type : {engine::LogType::Error, engine::LogType::Warning})
            for (const std::string& m : log.Messages(type)) ADD_FAILURE() << m;
        GameFixture::TearDown();
    }

    template <class Mode>
    Mode* Load(const std::string& scene, const std::string& object) {
        sceneName = scene;
        EXPECT_TRUE(harness->engine().scenes().LoadSceneNow(scene)) << scene;
        harness->Step();
        engine::Object* obj = Find(object);
        Mode* mode = obj ? obj->GetComponent<Mode>() : nullptr;
        EXPECT_NE(mode, nullptr) << object;
        return mode;
    }

    // Begins the mode as a script node does, recording every key it finishes with.
    void Begin(rv::GModeBase& mode) {
        mode.Begin([this](const std::string& key) { keys.push_back(key); });
    }

    // Inactive objects too.
    engine::Object* Find(const std::string& name) {
        engine::Object* found = dialogue::ObjectReference::Find(harness->engine().world(), name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    double Now() { return harness->engine().time().unscaledTime; }

    // Plays pointer steps whose times count from now.
    void Play(const Json& steps) {
        std::string error;
        ASSERT_TRUE(harness->PlayInput(Json{{"scene", sceneName}, {"steps", steps}}, error)) << error;
    }

    // Steps frames for `seconds`, calling `probe` after each.
    void Run(double seconds, const std::function<void()>& probe = {}) {
        const double until = Now() + seconds - 1e-9;
        while (Now() < until) {
            harness->Step();
            if (probe) probe();
        }
    }

    // Where a world point shows on screen.
    static Vector2 ScreenOf(Vector3 world) {
        return {360.0f + world.x * kPixelsPerUnit, 640.0f + world.y * kPixelsPerUnit};
    }
    static Json Raw(const char* kind, double t, Vector2 p) {
        return Json{{"t", t}, {kind, Json::array({p.x, p.y})}};
    }
    static Json Path(double t, const std::vector<Vector2>& screenPoints, double seconds) {
        Json points = Json::array();
        for (Vector2 p : screenPoints) points.push_back(Json::array({p.x, p.y}));
        return Json{{"t", t}, {"path", points}, {"seconds", seconds}};
    }

    // The strengths of the vibrations asked for, in order.
    std::vector<int> Vibrations() {
        std::vector<int> out;
        for (const Json& e : harness->TraceEvents("native"))
            if (e["call"] == "PlayUIImpactFeedback") out.push_back(e["type"].get<int>());
        return out;
    }
    std::vector<std::string> Sounds() {
        std::vector<std::string> out;
        for (const Json& e : harness->TraceEvents("sound")) out.push_back(e["key"]);
        return out;
    }

    // Draws every frame from now on, so that the screen can be read and saved.
    void AddRendering() {
        auto m = std::make_unique<engine::RenderModule>(harness->engine());
        render = m.get();
        harness->engine().AddModule(std::move(m));
    }
    engine::Color32 ScreenAt(Vector3 world) const {
        const Vector2 p = ScreenOf(world);
        return render->screen().GetPixel32(static_cast<int>(p.x), static_cast<int>(p.y));
    }
    // Pictures go to $RV_ERASE_SHOTS when it is set (for looking at), else to the case's data folder.
    void Save(const std::string& name) const {
        const char* dir = std::getenv("RV_ERASE_SHOTS");
        const std::filesystem::path folder = dir ? std::filesystem::path(dir) : data.path();
        std::string error;
        EXPECT_TRUE(render->SaveScreenshot(folder / (name + ".png"), error)) << error;
    }

    void AddRoots() {
        auto& assets = harness->engine().assets();
        assets.AddFallbackRoot(std::string(RV_TEST_FIXTURES) + "/modes_erase");
        assets.AddFallbackRoot(RV_DEFAULT_ASSETS);
    }

    std::string sceneName;
    std::vector<std::string> keys;
    engine::RenderModule* render = nullptr;
};

}  // namespace modes_erase_testing
