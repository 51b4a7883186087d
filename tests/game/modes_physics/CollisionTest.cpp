// Collision judging in 2D on bodies built in code: what counts as a listed touch, and the time-out.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/modes_physics/ModesPhysicsFixture.h"
#include "modes/GModeCollision.h"
#include "modes/GModePhysicsLine.h"

namespace modes_physics_testing {
namespace {

// Checks which contacts end a collision mode and with what key, using a fixed pad that carries the
// mode and two bodies hung above it. SetUp leaves both bodies kinematic, so neither falls until a
// test has filled collisionTargets and calls Drop. Begin records finishes in the fixture, and Keys
// reads them back once the simulated time has passed. The last test checks instead that stopping a
// line mode reports nothing.
class CollisionTest : public ModesPhysicsFixture {
protected:
    void SetUp() override {
        ModesPhysicsFixture::SetUp();
        Load("ModesPhysicsOverlap");
        engine::World& w = harness->engine().world();
        floor = w.CreateObject("Pad");
        floor->transform().SetPosition({0.0f, -6.0f, 0.0f});
        floor->AddComponent<engine::BoxCollider2D>()->SetSize({6.0f, 0.4f});
        judge = floor->AddComponent<rv::GModeCollision>();
        // A cart whose only collider is on a child wheel.
        cart = w.CreateObject("Cart");
        cart->transform().SetPosition({2.5f, -5.0f, 0.0f});
        cart->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
        engine::Object* wheel = w.CreateObject("Wheel", &cart->transform());
        // The wheel's underside is at -5 - 0.3 - 0.2 = -5.5 and the pad's top at -6 + 0.2 = -5.8,
        // so the cart falls 0.3 before it touches.
        wheel->transform().SetLocalPosition({0.0f, -0.3f, 0.0f});
        wheel->AddComponent<engine::CircleCollider2D>()->SetRadius(0.2f);
        stone = w.CreateObject("Stone");
        stone->transform().SetPosition({-2.5f, -5.0f, 0.0f});
        stone->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
        stone->AddComponent<engine::CircleCollider2D>()->SetRadius(0.3f);
    }
    void Drop(engine::Object* o) { o->GetComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Dynamic); }
    engine::Object* floor = nullptr;
    engine::Object* cart = nullptr;
    engine::Object* stone = nullptr;
    rv::GModeCollision* judge = nullptr;
};

TEST_F(CollisionTest, AChildColliderOfAListedBodyCountsAsTheBody) {
    // The contact comes from the wheel's collider, but the target names the cart, so the mode has
    // to go from the collider to its body.
    judge->collisionTargets = {{engine::Ref<engine::Object>(cart), "cart"}};
    harness->Step();
    Begin(*judge);
    Drop(cart);
    StepFor(1.0);
    EXPECT_EQ(Keys(), (std::vector<std::string>{"cart"}));
}

TEST_F(CollisionTest, UnlistedAndEmptyKeyedTouchesAreIgnoredUntilTheTimeOut) {
    judge->collisionTargets = {{engine::Ref<engine::Object>(stone), ""}};
    judge->timeToEnd = 1.5f;
    harness->Step();
    Begin(*judge);
    const double begun = now();
    Drop(stone);
    Drop(cart);
    // The stone's key and the time-out's are both empty, so the key alone can't tell which one
    // ended the mode; the check at 1.4 s, after both have landed, does.
    StepFor(1.4);
    EXPECT_TRUE(finishes.empty()) << "both lie on the pad, neither decides";
    StepFor(0.2);
    ASSERT_EQ(Keys(), (std::vector<std::string>{""})) << "an empty time-out key: output 0";
    EXPECT_NEAR(static_cast<double>(finishes[0].frame) / 60.0 - begun, 1.5, 0.05);
}

TEST_F(CollisionTest, ATouchBeforeBeginEndsNothing) {
    judge->collisionTargets = {{engine::Ref<engine::Object>(stone), "stone"}};
    judge->SetEnabled(false);
    harness->Step();
    Drop(stone);
    StepFor(1.0);
    // finishes is filled by the callback passed in Begin, which hasn't been called yet, so the
    // trace is asked whether the mode ended.
    EXPECT_TRUE(harness->TraceEvents("mode_end").empty());
    Begin(*judge);
    StepFor(0.5);
    EXPECT_TRUE(finishes.empty()) << "the touch began before; only new contacts count";
}

TEST_F(CollisionTest, AStoppedLineModeStaysOff) {
    auto* line = harness->engine().world().CreateObject("Drawer")->AddComponent<rv::GModePhysicsLine>();
    Begin(*line);
    line->Stop();
    EXPECT_FALSE(line->enabled()) << "only an End of its own leaves it on";
    EXPECT_TRUE(finishes.empty());
}

}  // namespace
}  // namespace modes_physics_testing
