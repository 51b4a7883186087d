#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "dialogue/ObjectReference.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/render/ImageCodec.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/TimeState.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/RenderModule.h"
#include "engine/scene/SceneManager.h"
#include "engine/view/Camera.h"
#include "game/core/GameTestFixture.h"
#include "modes/GModeBase.h"

namespace modes_physics_testing {

using engine::Json;

struct Finish {
    std::string key;
    std::uint64_t frame;
};

// A fixture scene of tests/fixtures/modes_physics, loaded headless in front of the shipped assets and
// played by scripted pointer input through the real event system, physics and frame loop.
class ModesPhysicsFixture : public game_testing::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        AddRoots();
    }

    // Nothing may be logged as an error or warning but what a test expects.
    void TearDown() override {
        for (engine::LogType type : {engine::LogType::Error, engine::LogType::Warning}) {
            for (const std::string& m : log.Messages(type)) {
                bool expected = false;
                for (const std::string& e : expectedLogs) expected = expected || m.find(e) != std::string::npos;
                if (!expected) ADD_FAILURE() << m;
            }
        }
        GameFixture::TearDown();
    }

    // A fresh run (a new engine) for the next row of a table.
    void Restart(int fps = 60) {
        Start(fps);
        AddRoots();
        finishes.clear();
    }

    void Load(const std::string& scene) {
        scene_ = scene;
        ASSERT_TRUE(harness->engine().scenes().LoadSceneNow(scene)) << scene;
    }

    // Steps (a JSON list) timed from now.
    void Play(const std::string& steps) {
        std::string error;
        const double offset = now();
        Json list = Json::parse(steps);
        for (Json& step : list) step["t"] = step.value("t", 0.0) + offset;
        ASSERT_TRUE(harness->PlayInput(Json{{"steps", list}}, error)) << error;
    }

    // Inactive objects too.
    engine::Object* Find(const std::string& name) {
        engine::Object* found = dialogue::ObjectReference::Find(harness->engine().world(), name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    template <class T>
    T* Get(const std::string& name) {
        engine::Object* o = Find(name);
        T* c = o ? o->GetComponent<T>() : nullptr;
        EXPECT_NE(c, nullptr) << name;
        return c;
    }

    // Begins the mode with a callback that records each finish.
    void Begin(rv::GModeBase& mode) {
        mode.Begin([this](const std::string& key) { finishes.push_back({key, frame()}); });
    }

    std::uint64_t frame() const { return harness->engine().time().frameCount; }
    double now() const { return harness->engine().time().frameTime; }
    void StepUntil(double seconds) {
        while (now() < seconds - 1e-9) harness->Step();
    }
    void StepFor(double seconds) { StepUntil(now() + seconds); }

    std::vector<std::string> Keys() const {
        std::vector<std::string> out;
        for (const Finish& f : finishes) out.push_back(f.key);
        return out;
    }

    // The screen as drawn by the last frame, saved to $RV_PICTURE_DIR (else the data folder).
    void Shot(const std::string& file) {
        const char* dir = std::getenv("RV_PICTURE_DIR");
        const std::filesystem::path folder = dir && *dir ? std::filesystem::path(dir) : data.path();
        std::string error;
        const auto image = harness->engine().FindModule<engine::RenderModule>()->screen().ReadPixels();
        EXPECT_TRUE(engine::ImageCodec::SavePng(folder / file, image, error)) << error;
    }

    // The screen pixel of a world point, for scripted input.
    static Json World(float x, float y) { return Json{{"world", {x, y, 0}}}; }

    std::vector<Finish> finishes;
    std::vector<std::string> expectedLogs;

private:
    void AddRoots() {
        harness->engine().AddModule(std::make_unique<engine::RenderModule>(harness->engine()));
        auto& assets = harness->engine().assets();
        assets.AddFallbackRoot(std::string(RV_TEST_FIXTURES) + "/modes_physics");
        assets.AddFallbackRoot(RV_DEFAULT_ASSETS);
    }

    std::string scene_;
};

}  // namespace modes_physics_testing
