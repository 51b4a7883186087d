// Sling shot: the ball hangs at (-2.5, -3); a drag on the screen-wide input area pulls, the release
// launches at 8 × pull / 2 (pulls clamped to 2). A collision mode on the ball names the wall it hits
// first: "near" (x 0.7 to 1.3, y -3.7 to -1.7), "far" (x 2.7 to 3.3, y -3.4 to -1.4); the ground below is
// listed with an empty key; 3 s without a listed hit give "none".
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "game/modes_physics/ModesPhysicsFixture.h"
#include "modes/GModeCollision.h"
#include "modes/GModeSlingShot.h"

namespace modes_physics_testing {
namespace {

constexpr const char* kScene = "ModesPhysicsSling";

class SlingShotTest : public ModesPhysicsFixture {
protected:
    void SetUp() override {
        ModesPhysicsFixture::SetUp();
        Open();
    }
    void Open() {
        Load(kScene);
        sling = Get<rv::GModeSlingShot>("Sling");
        judge = Get<rv::GModeCollision>("Ball");
        ball = Get<engine::Rigidbody2D>("Ball");
    }
    // A drag on the input area by `pull` (world units) from where it begins (0.2 right of the press,
    // past the drag threshold), held at its end before the release.
    void Pull(engine::Vector2 pull, double hold = 0.3) {
        const engine::Vector2 from{0.2f, 2.0f};
        Play(Json::array({{{"t", 0.1}, {"down", World(0.0f, 2.0f)}},
                          {{"t", 0.15}, {"move", World(from.x, from.y)}},
                          {{"t", 0.2}, {"move", World(from.x + pull.x * 0.5f, from.y + pull.y * 0.5f)}},
                          {{"t", 0.3}, {"move", World(from.x + pull.x, from.y + pull.y)}},
                          {{"t", 0.3 + hold}, {"up", World(from.x + pull.x, from.y + pull.y)}}})
                 .dump());
    }
    rv::GModeSlingShot* sling = nullptr;
    rv::GModeCollision* judge = nullptr;
    engine::Rigidbody2D* ball = nullptr;
};

TEST_F(SlingShotTest, ThePullSetsTheLaunchSpeed) {
    struct Row {
        const char* what;
        engine::Vector2 pull;
        bool launches;
        engine::Vector2 velocity;
    };
    const Row rows[] = {
        {"a long pull to the left is clamped to full speed", {-3.0f, 0.0f}, true, {8.0f, 0.0f}},
        {"a pull of 1.5 gives three quarters", {-1.5f, 0.0f}, true, {6.0f, 0.0f}},
        {"a pull down and left sends it up and right", {-1.2f, -1.6f}, true, {4.8f, 6.4f}},
        {"a pull of exactly 1 launches nothing", {-1.0f, 0.0f}, false, {}},
        {"a pull just over 1 launches", {-1.02f, 0.0f}, true, {4.08f, 0.0f}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Restart();
        Open();
        Begin(*sling);
        Pull(r.pull);
        StepFor(0.5);
        ASSERT_TRUE(sling->pathLine()->gameObject().activeInHierarchy()) << "aiming shows the path";
        EXPECT_NEAR(sling->defaultPos().x, 0.2f, 1e-3f) << "the pull is measured from where the drag began";
        const engine::Vector2 speed = sling->LaunchVelocity();
        if (r.launches) {
            EXPECT_NEAR(speed.x, r.velocity.x, 1e-3f);
            EXPECT_NEAR(speed.y, r.velocity.y, 1e-3f);
        }
        StepFor(0.2);
        EXPECT_FALSE(sling->pathLine()->gameObject().activeInHierarchy());
        if (r.launches) {
            EXPECT_EQ(Keys(), (std::vector<std::string>{""}));
            EXPECT_EQ(ball->bodyType(), engine::RigidbodyType2D::Dynamic);
            EXPECT_NEAR(ball->velocity().x, r.velocity.x, 0.05f);
            EXPECT_GT(ball->position().x, -2.5f) << "it flies to the right";
        } else {
            EXPECT_TRUE(finishes.empty());
            EXPECT_TRUE(ball->isKinematic());
            EXPECT_EQ(ball->position(), (engine::Vector2{-2.5f, -3.0f}));
            EXPECT_TRUE(sling->IsRunning()) << "the player may pull again";
        }
    }
}

TEST_F(SlingShotTest, TheBallFliesAlongThePredictedPath) {
    // One fixed step a frame, so that the flight can be read at the path's times.
    Restart(50);
    Open();
    ASSERT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.02f);
    for (const char* wall : {"NearWall", "FarWall", "Ground"}) Find(wall)->SetActive(false);
    Begin(*sling);
    Pull({-1.2f, -1.6f});
    StepFor(0.5);
    Shot("SlingShot_path.png");
    const engine::LineRenderer* path = sling->pathLine();
    ASSERT_EQ(path->positionCount(), 15);
    EXPECT_EQ(path->GetPosition(0), (engine::Vector3{-2.5f, -3.0f, 0.0f})) << "it starts at the ball";
    std::vector<engine::Vector3> predicted(path->positions.begin(), path->positions.end());

    while (finishes.empty()) harness->Step();
    for (int i = 1; i < 15; ++i) {
        harness->Step(rv::GModeSlingShot::kStepsPerPathPoint);
        const engine::Vector2 at = ball->position();
        // The step integration lags the curve by g × dt × t / 2 at most.
        const float t = static_cast<float>(i * rv::GModeSlingShot::kStepsPerPathPoint) * 0.02f;
        const float tolerance = 0.5f * 9.81f * 0.02f * t + 0.02f;
        EXPECT_NEAR(at.x, predicted[i].x, tolerance) << i;
        EXPECT_NEAR(at.y, predicted[i].y, tolerance) << i;
    }
}

TEST_F(SlingShotTest, TheCollisionModeNamesTheWallHitFirst) {
    struct Row {
        const char* what;
        engine::Vector2 pull;
        const char* key;
        double atMost;  // seconds after the launch
    };
    const Row rows[] = {
        {"low and fast: the near wall", {-1.8f, -0.87f}, "near", 1.0},
        {"high over the near wall: the far one", {-1.2f, -1.6f}, "far", 1.5},
        {"short, under both onto the ground: the time-out", {-1.2f, 0.0f}, "none", 3.1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Restart();
        Open();
        Begin(*sling);
        Pull(r.pull);
        StepFor(0.65);
        ASSERT_EQ(Keys(), (std::vector<std::string>{""})) << "launched";
        finishes.clear();
        Begin(*judge);
        const double launched = now();
        while (finishes.empty() && now() < launched + r.atMost) harness->Step();
        ASSERT_EQ(Keys(), (std::vector<std::string>{r.key}));
        if (std::string(r.key) != "none") Shot(std::string("Collision_") + r.key + ".png");
        EXPECT_EQ(judge->collisionKey(), std::string(r.key) == "none" ? "" : r.key);
        if (std::string(r.key) == "none") {
            EXPECT_NEAR(static_cast<double>(finishes[0].frame) / 60.0 - launched, 3.0, 0.05);
        }
        StepFor(1.0);
        EXPECT_EQ(finishes.size(), 1u) << "later contacts and the time-out are ignored";
    }
}

}  // namespace
}  // namespace modes_physics_testing
