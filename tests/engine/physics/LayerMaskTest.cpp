// Named layers, and the project settings that name them.
#include <gtest/gtest.h>

#include "engine/core/LayerMask.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Physics2DWorld.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/SceneManager.h"
#include "support/EngineHarness.h"

namespace {

using namespace engine;
using testing_support::EngineHarness;

// Layer names are shared by the whole program: every test leaves them built in.
class Layers : public ::testing::Test {
protected:
    void TearDown() override { LayerMask::ResetLayerNames(); }
};

TEST_F(Layers, BuiltInNames) {
    const std::pair<int, const char*> builtIn[] = {
        {0, "Default"}, {1, "TransparentFX"}, {2, "Ignore Raycast"}, {4, "Water"}, {5, "UI"}};
    // Each pair is checked in both directions, so a name that maps to the right layer but does not
    // map back would be caught.
    for (auto [layer, name] : builtIn) {
        EXPECT_EQ(LayerMask::NameToLayer(name), layer) << name;
        EXPECT_EQ(LayerMask::LayerToName(layer), name);
    }
    // An unnamed layer and numbers outside 0 to 31 all give an empty string, so an empty result
    // does not tell the two apart.
    EXPECT_EQ(LayerMask::LayerToName(3), "");
    EXPECT_EQ(LayerMask::LayerToName(32), "");
    EXPECT_EQ(LayerMask::LayerToName(-1), "");
    EXPECT_EQ(LayerMask::NameToLayer("IgnoreCharacter"), -1);
    // Layer 3 has an empty name, yet looking up the empty string must not find it or any other
    // unnamed layer.
    EXPECT_EQ(LayerMask::NameToLayer(""), -1);
    // An unknown name adds no bit and does not spoil the rest: layers 0 and 5 give 1 + 32 = 33.
    // The shift binds tighter than the |.
    EXPECT_EQ(LayerMask::GetMask({"Default", "UI", "NoSuchLayer"}), 1 | 1 << 5);
    // ~4 has every bit set except bit 2, the Ignore Raycast layer.
    EXPECT_EQ(LayerMask::kDefaultRaycastLayers, ~4);
}

TEST_F(Layers, ProjectLayersAreNamedOnce) {
    EXPECT_TRUE(LayerMask::SetLayerName(8, "IgnoreCharacter"));
    EXPECT_EQ(LayerMask::NameToLayer("IgnoreCharacter"), 8);
    // Bits 8 and 4 make 256 + 16 = 272; project names and built-in names mix freely in one mask.
    EXPECT_EQ(LayerMask::GetMask({"IgnoreCharacter", "Water"}), 1 << 8 | 1 << 4);
    EXPECT_FALSE(LayerMask::SetLayerName(9, "IgnoreCharacter")) << "a name belongs to one layer";
    EXPECT_FALSE(LayerMask::SetLayerName(5, "Menus")) << "built in";
    // The refused rename must also leave the old name untouched, not just return false.
    EXPECT_EQ(LayerMask::LayerToName(5), "UI");
    EXPECT_FALSE(LayerMask::SetLayerName(32, "Beyond"));
    // An empty name is accepted for a project layer and takes its name away, so the lookup that
    // follows fails again.
    EXPECT_TRUE(LayerMask::SetLayerName(8, ""));
    EXPECT_EQ(LayerMask::NameToLayer("IgnoreCharacter"), -1);
}

TEST_F(Layers, MaskBits) {
    constexpr LayerMask m = LayerMask::Of(8);
    // Checked while compiling. Contains(40) has to be false without shifting by 40, since a shift
    // beyond the width of the integer is not allowed in a constant expression.
    static_assert(m.Contains(8) && !m.Contains(0) && !m.Contains(40));
    // Bit 31 is the sign bit of a 32-bit int, so the mask is a negative number; the expected value
    // is written as unsigned and then cast.
    EXPECT_EQ(static_cast<int>(LayerMask::Of(31)), static_cast<int>(0x80000000u));
    EXPECT_TRUE(LayerMask(LayerMask::kEverything).Contains(31));
    EXPECT_FALSE(LayerMask(LayerMask::kNothing).Contains(0));
}

// A project with its own physics settings and a scene authored with physics components.
class ProjectPhysics : public Layers {
protected:
    // A new engine is built for each test. TearDown in the base fixture runs before this member is
    // destroyed, so the names are reset while the engine still exists.
    EngineHarness h{RV_TEST_FIXTURES "/physics"};
};

TEST_F(ProjectPhysics, SettingsNameLayersAndSetGravityAndMatrix) {
    // The returned module is not needed. The call comes first so that physics is set up before the
    // checks read what the project settings changed.
    PhysicsModule::Of(h.engine());
    EXPECT_EQ(LayerMask::NameToLayer("IgnoreCharacter"), 8);
    EXPECT_EQ(LayerMask::NameToLayer("Character"), 9);
    EXPECT_EQ(Physics2D::gravity(), Vector2(0.0f, -20.0f));
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(8, 9));
    // The pair 8 and 0 still collides, which shows that the matrix turns off single pairs and not
    // everything for layer 8.
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(8, 0));
}

TEST_F(ProjectPhysics, SceneAuthoredBodiesAndColliders) {
    ASSERT_TRUE(h.engine().scenes().LoadSceneNow("Drop"));
    World& w = h.engine().world();
    auto* crate = w.Find("Crate")->GetComponent<Rigidbody2D>();
    auto* hook = w.Find("Hook")->GetComponent<Rigidbody2D>();
    auto* hero = w.Find("Hero")->GetComponent<Rigidbody2D>();
    // Guards the dereferences below: a missing Rigidbody2D ends the test here.
    ASSERT_TRUE(crate && hook && hero);
    EXPECT_EQ(crate->bodyType(), RigidbodyType2D::Dynamic);
    EXPECT_FLOAT_EQ(crate->mass(), 2.0f);
    EXPECT_TRUE(crate->freezeRotation());
    EXPECT_EQ(hook->bodyType(), RigidbodyType2D::Kinematic);
    auto* sensor = w.Find("Hero/Sensor")->GetComponent<BoxCollider2D>();
    EXPECT_TRUE(sensor->isTrigger());
    // The sensor sits on a child without using a body of its own here; its collider belongs to the
    // hero's body further up.
    EXPECT_EQ(sensor->attachedRigidbody(), hero);
    h.StepSeconds(2.0);
    // The crate's box reaches 0.5 below its origin: it rests 0.5 above the floor.
    EXPECT_NEAR(w.Find("Crate")->transform().position().y, 0.5f, 0.03f);
    EXPECT_NEAR(w.Find("Hook")->transform().position().x, 2.0f, 1e-3f)
        << "kinematic at its authored velocity";
    // The height is held to a much tighter tolerance than the horizontal position, because gravity
    // must not touch a kinematic body at all.
    EXPECT_NEAR(w.Find("Hook")->transform().position().y, 4.0f, 1e-5f);
    // The hero (Character) falls through the plank (IgnoreCharacter) onto the floor.
    EXPECT_NEAR(w.Find("Hero")->transform().position().y, 0.5f, 0.03f);
    // The two points differ by one unit on each axis. The ramp must cover the first, and nothing
    // may cover the second.
    EXPECT_EQ(Physics2D::OverlapPoint({-7.5f, 0.5f}), w.Find("Ramp")->GetComponent<Collider2D>());
    EXPECT_EQ(Physics2D::OverlapPoint({-6.5f, 1.5f}), nullptr);
}

}  // namespace
