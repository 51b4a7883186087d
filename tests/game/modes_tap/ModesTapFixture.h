#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "dialogue/ObjectReference.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/TimeState.h"
#include "engine/input/ScriptedInput.h"
#include "engine/scene/SceneManager.h"
#include "game/core/GameTestFixture.h"
#include "modes/GModeBase.h"

namespace modes_tap_testing {

using engine::Json;

// One call of a mode's finish callback: the key and the frame it came in.
struct Finish {
    std::string key;
    std::uint64_t frame;
};

// A fixture scene of tests/fixtures/modes_tap, loaded headless in front of the shipped assets, played
// by scripted pointer input through the real event system, physics and frame loop.
class ModesTapFixture : public game_testing::GameFixture {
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
                for (const std::string& e : expectedLogs)
                    expected = expected || m.find(e) != std::string::npos;
                if (!expected) ADD_FAILURE() << m;
            }
        }
        GameFixture::TearDown();
    }

    // A fresh run (a new engine) for the next row of a table.
    void Restart() {
        Start();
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
        ASSERT_TRUE(harness->PlayInput(Json::parse(R"({"scene": ")" + scene_ + R"(", "steps": )" + steps + "}"), error)) << error;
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

    std::vector<std::string> Keys() const {
        std::vector<std::string> out;
        for (const Finish& f : finishes) out.push_back(f.key);
        return out;
    }

    // The "mode_end" trace lines, without their time and frame.
    std::vector<Json> ModeEnds() const {
        std::vector<Json> out;
        for (Json e : harness->TraceEvents("mode_end")) {
            e.erase("t");
            e.erase("frame");
            out.push_back(e);
        }
        return out;
    }
    static Json EndLine(const std::string& mode, const std::string& object, const std::string& key) {
        return Json{{"ev", "mode_end"}, {"mode", mode}, {"object", object}, {"key", key}};
    }

    std::vector<Finish> finishes;
    std::vector<std::string> expectedLogs;

private:
    void AddRoots() {
        auto& assets = harness->engine().assets();
        assets.AddFallbackRoot(std::string(RV_TEST_FIXTURES) + "/modes_tap");
        assets.AddFallbackRoot(RV_DEFAULT_ASSETS);
    }

    std::string scene_;
};

}  // namespace modes_tap_testing
