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
#include "game/core/ModeSceneFixture.h"
#include "modes/GModeBase.h"

namespace modes_erase_testing {

using engine::Json;
using engine::Vector2;
using engine::Vector3;

// An erase-mode fixture scene played headless: scripted pointer steps go through the real input,
// physics and frame loop. The fixture cameras are orthographic with size 4 on the 720 x 1280 screen:
// 160 screen pixels a world unit, the world origin at screen (360, 640).
class EraseModeFixture : public game_testing::ModeSceneFixture {
protected:
    EraseModeFixture() : ModeSceneFixture("modes_erase") {}

    static constexpr float kPixelsPerUnit = 160.0f;

    // A new run for the next case of a table: without the last run's rendering.
    void Restart() {
        ModeSceneFixture::Restart();
        render = nullptr;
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

    engine::RenderModule* render = nullptr;
};

}  // namespace modes_erase_testing
