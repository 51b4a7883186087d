#pragma once

#include <gtest/gtest.h>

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
#include "engine/render/LineRenderer.h"
#include "engine/scene/SceneManager.h"
#include "game/core/GameTestFixture.h"
#include "modes/GModeBase.h"

namespace modes_link_testing {

using engine::Json;
using Strings = std::vector<std::string>;

// A point of an input step in world units.
inline Json WorldPoint(float x, float y) {
    return Json{{"world", {x, y, 0}}};
}

// A fixture scene of tests/fixtures/modes_link (shipped assets behind it, for the sound table's clips),
// played with scripted pointer input from the moment it was loaded. The run must log no errors or
// warnings unless a test takes them.
class ModesLinkFixture : public game_testing::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        auto& db = harness->engine().assets();
        db.AddFallbackRoot(std::string(RV_TEST_FIXTURES) + "/modes_link");
        db.AddFallbackRoot(RV_DEFAULT_ASSETS);
    }
    void TearDown() override {
        for (engine::LogType type : {engine::LogType::Error, engine::LogType::Warning})
            for (const std::string& m : log.Messages(type)) ADD_FAILURE() << m;
        GameFixture::TearDown();
    }

    void Load(const std::string& scene) {
        ASSERT_TRUE(harness->engine().scenes().LoadSceneNow(scene)) << scene;
        scene_ = scene;
    }
    void Step(int frames = 1) { harness->Step(frames); }
    void StepSeconds(double seconds) { harness->StepSeconds(seconds); }

    // Plays input steps whose times count from now.
    void Play(const Json& steps) {
        std::string error;
        ASSERT_TRUE(harness->PlayInput(Json{{"scene", scene_}, {"steps", steps}}, error)) << error;
    }

    // Begins `mode` with a callback that records its keys in `keys`.
    void Begin(rv::GModeBase* mode) {
        ASSERT_NE(mode, nullptr);
        mode->Begin([this](const std::string& key) { keys.push_back(key); });
    }

    // Inactive objects too.
    engine::Object* Find(const std::string& name) {
        return dialogue::ObjectReference::Find(harness->engine().world(), name);
    }
    template <class T>
    T* Get(const std::string& name) {
        engine::Object* o = Find(name);
        EXPECT_NE(o, nullptr) << name;
        return o ? o->GetComponent<T>() : nullptr;
    }
    engine::LineRenderer* Line(const std::string& name) {
        engine::Object* o = Find(name);
        return o ? o->GetComponent<engine::LineRenderer>() : nullptr;
    }

    // The strengths of the vibrations asked of the native service, in order.
    std::vector<int> Vibrations() const {
        std::vector<int> out;
        for (const auto& c : shell->CallsNamed("PlayUIImpactFeedback"))
            out.push_back(std::stoi(c.args.at(0)));
        return out;
    }
    // "mode object key" of every mode_end.
    Strings ModeEnds() const {
        Strings out;
        for (const Json& e : harness->TraceEvents("mode_end"))
            out.push_back(e["mode"].get<std::string>() + " " + e["object"].get<std::string>() + " " +
                          e["key"].get<std::string>());
        return out;
    }
    Strings Sounds() const {
        Strings out;
        for (const Json& e : harness->TraceEvents("sound")) out.push_back(e["key"]);
        return out;
    }

    Strings keys;

private:
    std::string scene_;
};

}  // namespace modes_link_testing
