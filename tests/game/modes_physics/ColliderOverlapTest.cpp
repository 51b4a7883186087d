// Collider overlap in 2D: three balls rest on a gate (a click-select mode) above a cup; the mode counts
// Default-layer colliders in the 2 × 2 square around (0, -3) and ends at three; it fails with "fail" 4 s
// after Begin. In 3D the same rules with spheres and the full box.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/SphereCollider.h"
#include "game/modes_physics/ModesPhysicsFixture.h"
#include "modes/GModeClickSelect.h"
#include "modes/GModeColliderOverlap.h"
#include "modes/GModeCollision.h"

namespace modes_physics_testing {
namespace {

constexpr const char* kScene = "ModesPhysicsOverlap";

class ColliderOverlapTest : public ModesPhysicsFixture {
protected:
    void SetUp() override {
        ModesPhysicsFixture::SetUp();
        Load(kScene);
        cup = Get<rv::GModeColliderOverlap>("Cup");
        gate = Get<rv::GModeClickSelect>("Gate");
    }
    // The gate opens when clicked, as a level's next node would open it.
    void BeginGate() {
        gate->Begin([this](const std::string&) { Find("Gate")->SetActive(false); });
    }
    rv::GModeColliderOverlap* cup = nullptr;
    rv::GModeClickSelect* gate = nullptr;
};

TEST_F(ColliderOverlapTest, EndsWhenEnoughBallsLieInTheCup) {
    EXPECT_FALSE(cup->enabled()) << "off until Begin";
    BeginGate();
    Begin(*cup);
    Play(Json::array({{{"t", 0.5}, {"tap", World(1.5f, 2.0f)}}}).dump());
    StepFor(0.6);
    EXPECT_TRUE(finishes.empty());
    EXPECT_EQ(cup->lastCount(), 0);
    StepFor(2.5);
    ASSERT_EQ(Keys(), (std::vector<std::string>{""}));
    EXPECT_EQ(cup->lastCount(), 3);
    Shot("Overlap_filled.png");
    StepFor(2.0);
    EXPECT_EQ(Keys(), (std::vector<std::string>{""})) << "the later fail is ignored";
}

TEST_F(ColliderOverlapTest, FailsAfterItsDelay) {
    BeginGate();
    Begin(*cup);
    StepFor(3.9);
    EXPECT_TRUE(finishes.empty());
    StepFor(0.2);
    ASSERT_EQ(Keys(), (std::vector<std::string>{"fail"}));
    EXPECT_NEAR(static_cast<double>(finishes[0].frame) / 60.0, 4.0, 0.05);
    Shot("Overlap_fail.png");
}

TEST_F(ColliderOverlapTest, TheThresholdRuleBothWays) {
    struct Row {
        bool isLessThan;
        int minNum;
        int count;
        bool reached;
    };
    const Row rows[] = {{true, 2, 2, true}, {true, 2, 3, false}, {true, 0, 0, true},
                        {false, 2, 2, true}, {false, 2, 1, false}, {false, 2, 5, true}};
    for (const Row& r : rows) {
        cup->isLessThan = r.isLessThan;
        cup->minNum = r.minNum;
        EXPECT_EQ(cup->Reached(r.count), r.reached) << r.isLessThan << " " << r.minNum << " " << r.count;
    }
}

TEST_F(ColliderOverlapTest, TheTwoDimensionalBoxIsHalfTheExtents) {
    // Balls parked on the gate are outside; one placed at (0.9, -3) is inside a 2 x 2 square, one at
    // (1.1, -3) is not.
    Find("Ball1")->transform().SetPosition({0.9f, -3.0f, 0.0f});
    Find("Ball2")->transform().SetPosition({1.45f, -3.0f, 0.0f});
    Find("Ball3")->transform().SetPosition({0.0f, 5.0f, 0.0f});
    for (const char* b : {"Ball1", "Ball2", "Ball3"}) Get<engine::Rigidbody2D>(b)->SetBodyType(engine::RigidbodyType2D::Kinematic);
    harness->Step();
    EXPECT_EQ(cup->CountInside(), 1) << "(4, 4, 1) tests a 2 x 2 square";
}

// 3D: a cup mode and a collision mode on spheres built in code.
class Overlap3DTest : public ModesPhysicsFixture {
protected:
    engine::Object* Sphere(const std::string& name, engine::Vector3 at) {
        engine::Object* o = harness->engine().world().CreateObject(name);
        o->transform().SetPosition(at);
        o->AddComponent<engine::Rigidbody>();
        o->AddComponent<engine::SphereCollider>()->SetRadius(0.3f);
        return o;
    }
    engine::Object* Block(const std::string& name, engine::Vector3 at, engine::Vector3 size) {
        engine::Object* o = harness->engine().world().CreateObject(name);
        o->transform().SetPosition(at);
        o->SetLayer(1);
        o->AddComponent<engine::BoxCollider>()->SetSize(size);
        return o;
    }
};

TEST_F(Overlap3DTest, CountsSpheresInTheBoxAndNamesTheFirstTouch) {
    Load(kScene);
    Block("Floor3D", {0, -5, 0}, {6, 0.4f, 6});
    engine::Object* pad = Block("Pad3D", {0, -4.6f, 0}, {1, 0.4f, 1});
    Sphere("S1", {0, 1, 0});
    Sphere("S2", {0.1f, 2, 0});
    engine::Object* cupObject = harness->engine().world().CreateObject("Cup3D");
    cupObject->transform().SetPosition({0, -4, 0});
    auto* cup = cupObject->AddComponent<rv::GModeColliderOverlap>();
    cup->rangeExtents = {2, 2, 2};
    cup->minNum = 2;
    cup->isLessThan = false;
    cup->layerMask = 1;
    engine::Object* ball = Sphere("S0", {0, -2, 0});
    auto* judge = ball->AddComponent<rv::GModeCollision>();
    judge->collisionTargets.push_back({engine::Ref<engine::Object>(pad), "pad"});
    Begin(*judge);
    Begin(*cup);
    StepFor(3.0);
    ASSERT_GE(finishes.size(), 2u);
    EXPECT_EQ(finishes[0].key, "pad") << "S0 lands on the pad first";
    EXPECT_EQ(finishes[1].key, "") << "two spheres in the 2 x 2 x 2 box";
    EXPECT_GE(cup->lastCount(), 2);
}

}  // namespace
}  // namespace modes_physics_testing
