/*
 * Runs two TUtility helpers against a headless engine: the one that creates a particle prefab for
 * a limited time, and the one that tells whether a held pointer is over a collider on the UI
 * layer. The particle tests put the prefab into the asset folder and step time past its duration.
 * The pointer tests build a scene with a camera and a box, push a pointer event and step a frame
 * before asking, because the input has to be taken up first. The negative cases each change one
 * condition of the positive one.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/TUtility.h"
#include "engine/core/Engine.h"
#include "engine/core/LayerMask.h"
#include "engine/core/LogType.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/view/Camera.h"
#include "game/core/GameTestFixture.h"

namespace rv {
namespace {

// A looping system that never ends by itself, so only the timed removal can take it away.
constexpr const char* kGlow = R"({
  "name": "Glow",
  "components": [
    {"type": "ParticleSystem", "duration": 1.0, "looping": true, "startLifetime": 0.5,
     "rateOverTime": 10, "stopAction": "None"}
  ]
})";

class TUtilityParticleTest : public game_testing::GameFixture {
protected:
    // Looked up on each call and not stored, since the fixture's Start() replaces the engine and
    // its world.
    engine::World& world() { return harness->engine().world(); }
};

TEST_F(TUtilityParticleTest, MakesTheParticleUnderTheParentAndRemovesItAfterItsDuration) {
    assets.Write("Particles/Glow.prefab.json", kGlow);
    engine::Object* parent = world().CreateObject("Holder");
    // The helper takes the bare name: "Glow" is found as Particles/Glow.prefab.json.
    engine::Object* made = TUtility::CreatParticle("Glow", &parent->transform());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->name(), "Glow");
    EXPECT_EQ(made->transform().parent(), &parent->transform());
    ASSERT_NE(made->GetComponent<engine::ParticleSystem>(), nullptr);
    // The reference turns false once the object is destroyed. The raw pointer would dangle by
    // then, so the checks after the steps use the reference.
    const engine::Ref<engine::Object> ref(made);

    harness->StepSeconds(0.8);
    EXPECT_TRUE(ref) << "still playing";
    // The total is now 0.8 + 0.4 = 1.2 s. That is past the duration of 1.0 but short of 1.5, when
    // particles emitted at the end of it would run out, so the removal goes by the duration alone.
    harness->StepSeconds(0.4);
    EXPECT_FALSE(ref) << "removed after its duration";
    EXPECT_EQ(log.Count(engine::LogType::Error, ""), 0);
}

TEST_F(TUtilityParticleTest, MissingParticleIsLoggedAndGivesNull) {
    engine::Object* parent = world().CreateObject("Holder");
    EXPECT_EQ(TUtility::CreatParticle("Nowhere", &parent->transform()), nullptr);
    EXPECT_GE(log.Count(engine::LogType::Error, "Particles/Nowhere"), 1);
    // A failed load must not leave an empty object behind under the parent.
    EXPECT_EQ(parent->transform().childCount(), 0);
}

class TUtilityPointerTest : public game_testing::GameFixture {
protected:
    void SetUp() override {
        // Has to run first, because it creates the engine whose world is filled below.
        GameFixture::SetUp();
        engine::Object* cam = world().CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0.0f, 0.0f, -10.0f});
        cam->AddComponent<engine::Camera>();
        target = world().CreateObject("Target");
        target->SetLayer(engine::LayerMask::NameToLayer("UI"));
        target->AddComponent<engine::BoxCollider>()->SetSize({2.0f, 2.0f, 1.0f});
    }
    engine::World& world() { return harness->engine().world(); }
    // Pushes one event and runs a frame so that the input state takes it up. The pointer checks
    // that follow then see the new state.
    void Pointer(engine::PointerInput::Kind kind, engine::Vector2 at) {
        engine::PointerInput in;
        in.kind = kind;
        in.position = at;
        harness->engine().input().Push(in);
        harness->Step();
    }

    // A screen point that falls on the box as SetUp places it; {40, 40} in a later test is one
    // that misses it.
    static constexpr engine::Vector2 kCentre{360, 640};
    engine::Object* target = nullptr;
};

TEST_F(TUtilityPointerTest, HeldOverAColliderOnTheUiLayer) {
    // Without a main camera the check answers false, so a broken setup is caught here before it
    // can look like a pointer fault.
    ASSERT_NE(engine::Camera::main(), nullptr);
    Pointer(engine::PointerInput::Kind::Down, kCentre);
    EXPECT_TRUE(TUtility::CheckMouseOnPointUI(0));
    // A second frame without new input: the answer must depend on the button being held, not on
    // the frame in which it went down.
    harness->Step();
    EXPECT_TRUE(TUtility::CheckMouseOnPointUI(0)) << "while held";
}

TEST_F(TUtilityPointerTest, FalseWithoutThatButtonHeld) {
    EXPECT_FALSE(TUtility::CheckMouseOnPointUI(0)) << "nothing pressed";
    Pointer(engine::PointerInput::Kind::Down, kCentre);
    EXPECT_FALSE(TUtility::CheckMouseOnPointUI(1)) << "another button";
    // The release happens at the same point, so the button alone changes the answer.
    Pointer(engine::PointerInput::Kind::Up, kCentre);
    EXPECT_FALSE(TUtility::CheckMouseOnPointUI(0)) << "released";
}

TEST_F(TUtilityPointerTest, FalseAwayFromTheCollider) {
    Pointer(engine::PointerInput::Kind::Down, {40, 40});
    EXPECT_FALSE(TUtility::CheckMouseOnPointUI(0));
}

TEST_F(TUtilityPointerTest, FalseForAColliderOnAnotherLayer) {
    // The layer is the one difference from the case that succeeds.
    target->SetLayer(engine::LayerMask::kDefault);
    Pointer(engine::PointerInput::Kind::Down, kCentre);
    EXPECT_FALSE(TUtility::CheckMouseOnPointUI(0));
}

TEST_F(TUtilityPointerTest, FalseWithoutAMainCamera) {
    // Removed at once, so the camera is already gone in the frame that handles the press.
    world().DestroyImmediate(world().Find("Main Camera"));
    Pointer(engine::PointerInput::Kind::Down, kCentre);
    EXPECT_FALSE(TUtility::CheckMouseOnPointUI(0));
}

}  // namespace
}  // namespace rv
