// The fixture scene Props with every prop at work, played headless: the finger's rope hangs from the
// pointer, the crate lies in the sag of the collider bridge, the moon is half round the sun, the wheel's
// cabins hang upright and the ring laid out by the authoring tool stands round its hub.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/SceneManager.h"
#include "game/props/PropsFixture.h"
#include "modes/Rope.h"
#include "modes/RopeBridge.h"
#include "modes/RopeColliders.h"

namespace props_testing {
namespace {

class PropsSceneTest : public PropsFixture {
protected:
    Object* Find(const std::string& path) {
        for (Object* o : world().AllObjects(true))
            if (o->Path() == path) return o;
        ADD_FAILURE() << "no " << path;
        return nullptr;
    }
};

TEST_F(PropsSceneTest, EveryPropAtWorkInTheFixtureScene) {
    AddRendering();
    PointAt({-1.4f, -0.6f});
    ASSERT_TRUE(harness->engine().scenes().LoadSceneNow("Props"));
    // 4.5 turns of the moon's 36-frame circle: it stands opposite where it started.
    harness->Step(4 * 36 + 18);

    Object* moon = Find("Moon");
    Object* sun = Find("Sun");
    ExpectNear(moon->transform().position().xy(), sun->transform().position().xy() - Vector2{0.8f, 0}, 1e-3f, "moon");

    const auto* rope = Find("FingerRope")->GetComponent<rv::Rope>();
    ASSERT_EQ(rope->segments().size(), 10u);
    ExpectNear(rope->segments().front().posNow, {-1.4f, -0.6f}, 1e-4f, "rope top");
    EXPECT_LT(rope->segments().back().posNow.y, -0.6f - 2.0f);

    const auto* bridge = Find("Bridge")->GetComponent<rv::RopeBridge>();
    float bottom = 10.0f;
    for (const auto& s : bridge->segments()) bottom = std::min(bottom, s.posNow.y);
    const Vector3 crate = Find("Crate")->transform().position();
    EXPECT_LT(crate.y, 0.9f) << "in the sag";
    EXPECT_GT(crate.y, bottom) << "held by the rope";
    EXPECT_GT(Find("Bridge")->GetComponent<engine::EdgeCollider2D>()->shapeCount(), 0);

    for (const char* cabin : {"Wheel/Cabin1", "Wheel/Cabin2", "Wheel/Cabin3", "Wheel/Cabin4"}) {
        const Quaternion q = Find(cabin)->transform().rotation();
        EXPECT_NEAR(std::fabs(Quaternion::Dot(q, Quaternion::Identity())), 1.0f, 1e-4f) << cabin;
    }
    EXPECT_GT(std::fabs(Find("Wheel")->transform().eulerAngles().z), 10.0f) << "the wheel turned";

    const Vector3 hub = Find("ClockHub")->transform().position();
    for (int i = 1; i <= 8; ++i) {
        const Vector3 tick = Find("Ring/Tick" + std::to_string(i))->transform().position();
        EXPECT_NEAR(Vector3::Distance(tick, hub), 0.9f, 1e-3f) << i;
    }
    EXPECT_EQ(Find("Sign")->GetComponent<engine::BoxCollider2D>()->size(), Vector2(1.2f, 0.5f));

    // The ropes are drawn: their colours show where their lines run.
    harness->Step();
    const engine::Color32 ropeColour = ScreenAt(rope->segments()[5].posNow);
    EXPECT_GT(ropeColour.r, 150);
    EXPECT_LT(ropeColour.b, 120);
    Save("props_scene");

    // The finger moves a unit to the right in a third of a second: the rope trails behind it in a curve.
    for (int frame = 1; frame <= 20; ++frame) {
        PointAt({-1.4f + 0.05f * static_cast<float>(frame), -0.6f});
        harness->Step();
    }
    const auto& s = rope->segments();
    ExpectNear(s.front().posNow, {-0.4f, -0.6f}, 1e-4f, "rope top");
    EXPECT_LT(s.back().posNow.x, s[s.size() / 2].posNow.x) << "the tail lags behind the middle";
    EXPECT_LT(s[s.size() / 2].posNow.x, s.front().posNow.x) << "the middle lags behind the top";
    Save("props_swing");
}

}  // namespace
}  // namespace props_testing
