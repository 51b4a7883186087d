// A mode fixture scene played headless: scripted pointer steps go through the real input, event system,
// physics and frame loop. A suite names its fixture folder; the shipped assets stand behind it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "dialogue/ObjectReference.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/util/JsonUtil.h"
#include "game/core/GameTestFixture.h"
#include "modes/GModeBase.h"

namespace game_testing {

class ModeSceneFixture : public GameFixture {
protected:
    explicit ModeSceneFixture(std::string fixtureFolder) : fixtureFolder_(std::move(fixtureFolder)) {}

    void SetUp() override {
        GameFixture::SetUp();
        AddRoots();
    }

    // A new run (engine, trace, recorded keys) for the next case of a table.
    void Restart() {
        Start();
        AddRoots();
        keys.clear();
        endTime = -1;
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

    // Begins the mode as a script node does, recording every key it finishes with and when.
    void Begin(rv::GModeBase& mode) {
        mode.Begin([this](const std::string& key) {
            keys.push_back(key);
            endTime = Now();
        });
    }

    // Inactive objects too.
    engine::Object* Find(const std::string& name) {
        engine::Object* found = dialogue::ObjectReference::Find(harness->engine().world(), name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    double Now() { return harness->engine().time().unscaledTime; }

    // Plays pointer steps whose times count from now.
    void Play(const engine::Json& steps) {
        std::string error;
        ASSERT_TRUE(harness->PlayInput(engine::Json{{"scene", sceneName}, {"steps", steps}}, error)) << error;
    }

    // Steps frames for `seconds`, calling `probe` after each.
    void Run(double seconds, const std::function<void()>& probe = {}) {
        const double until = Now() + seconds - 1e-9;
        while (Now() < until) {
            harness->Step();
            if (probe) probe();
        }
    }

    std::string sceneName;
    std::vector<std::string> keys;
    double endTime = -1;

private:
    void AddRoots() {
        auto& assets = harness->engine().assets();
        assets.AddFallbackRoot(std::string(RV_TEST_FIXTURES) + "/" + fixtureFolder_);
        assets.AddFallbackRoot(RV_DEFAULT_ASSETS);
    }

    std::string fixtureFolder_;
};

}  // namespace game_testing
