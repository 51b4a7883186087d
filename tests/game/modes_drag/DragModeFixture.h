#pragma once

#include <gtest/gtest.h>

#include <cmath>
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
#include "engine/scene/SceneManager.h"
#include "engine/view/Camera.h"
#include "game/core/ModeSceneFixture.h"
#include "modes/GModeBase.h"

namespace modes_drag_testing {

using engine::Json;
using engine::Vector2;
using engine::Vector3;

// A drag-mode fixture scene played headless: scripted pointer steps go through the real input, event
// system, physics and frame loop. The fixture cameras are orthographic with size 4 on the 720 x 1280
// screen, 160 pixels a world unit, so that the world points the tests use (x in steps of 0.28125,
// y in steps of 1/32) map to whole pixels and back without rounding.
class DragModeFixture : public game_testing::ModeSceneFixture {
protected:
    DragModeFixture() : ModeSceneFixture("modes_drag") {}

    // The first move of every drop: past the event system's drag threshold, straight up.
    static constexpr float kThresholdMove = 15.0f;

    // Where a world point shows on screen. The fixture cameras map the points the tests use exactly;
    // a point that does not come back unchanged would make the boundary cases meaningless.
    Vector2 ScreenOf(Vector3 world) {
        engine::Camera* cam = engine::Camera::main();
        if (!cam) {
            ADD_FAILURE() << "no main camera";
            return {};
        }
        const Vector3 s = cam->WorldToScreenPoint(world);
        const Vector2 px{std::round(s.x), std::round(s.y)};
        const Vector3 back = cam->ScreenToWorldPoint({px.x, px.y, 0.0f});
        EXPECT_TRUE(back.x == world.x && back.y == world.y)
            << "(" << world.x << ", " << world.y << ") does not map to a whole pixel";
        return px;
    }

    static Json Raw(const char* kind, double t, Vector2 p) {
        return Json{{"t", t}, {kind, Json::array({p.x, p.y})}};
    }

    // Raw steps that press on the object's centre `from` at `t`, start the drag with a small move up
    // 0.1 s later, and 0.1 s after that move the finger so that the object lands exactly on each of
    // `stops` in turn, held there `holds[i]` seconds (0.3 when not given); then the finger lifts.
    Json Drop(Vector3 from, const std::vector<Vector3>& stops, double t = 0.1,
              const std::vector<double>& holds = {}) {
        const Vector2 press = ScreenOf(from);
        const Vector2 lift{0.0f, kThresholdMove};
        Json steps = Json::array();
        steps.push_back(Raw("down", t, press));
        steps.push_back(Raw("move", t + 0.1, press + lift));
        t += 0.2;
        Vector2 at = press + lift;
        for (std::size_t i = 0; i < stops.size(); ++i) {
            at = ScreenOf(stops[i]) + lift;
            steps.push_back(Raw("move", t, at));
            t += i < holds.size() ? holds[i] : 0.3;
        }
        steps.push_back(Raw("up", t, at));
        return steps;
    }
    static void Append(Json& steps, const Json& more) {
        for (const Json& s : more) steps.push_back(s);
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

    // The mode's "mode_begin" and "mode_end" lines: one each, or no end while it runs.
    void ExpectTraces(const std::string& mode, const std::string& object,
                      const std::optional<std::string>& key) {
        auto begins = harness->TraceEvents("mode_begin");
        ASSERT_EQ(begins.size(), 1u);
        EXPECT_EQ(begins[0]["mode"], mode);
        EXPECT_EQ(begins[0]["object"], object);
        auto ends = harness->TraceEvents("mode_end");
        if (!key) {
            EXPECT_TRUE(ends.empty());
            return;
        }
        ASSERT_EQ(ends.size(), 1u);
        EXPECT_EQ(ends[0], (Json{{"t", ends[0]["t"]},
                                 {"frame", ends[0]["frame"]},
                                 {"ev", "mode_end"},
                                 {"mode", mode},
                                 {"object", object},
                                 {"key", *key}}));
    }

    static float PlaneDistance(Vector3 a, Vector3 b) { return (a - b).xy().Magnitude(); }

};

}  // namespace modes_drag_testing
