/*
 * Checks the life of the single application object: the first one created becomes the instance, a
 * later one is refused and removed, and the place is free again once the object is destroyed. The
 * tests build it in a bare engine world and read the outcome from the static instance, the counter
 * of creation steps and the captured log. Pausing the engine stands in for the app going to the
 * background.
 */
#include "platform/ZephApplication.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "support/EngineHarness.h"
#include "support/LogCapture.h"

namespace rv {

// An application object that counts its own creation step.
class CountingApplication : public ZephApplication {
    RV_COMPONENT(CountingApplication, ZephApplication)
public:
    int created = 0;

protected:
    // Counts only the step that an accepted object reaches; a refused one leaves the counter at 0.
    void SuperOnAwake() override { ++created; }
};

RV_REGISTER_TYPE(CountingApplication)
void CountingApplication::Describe(engine::TypeBuilder<CountingApplication>&) {}

namespace {

class ZephApplicationTest : public ::testing::Test {
protected:
    testing_support::LogCapture log;
    testing_support::EngineHarness h;
    // The world reference is taken from the harness, so the harness must be declared before it.
    engine::World& world = h.engine().world();

    CountingApplication* MakeApp(const std::string& name) {
        return world.CreateObject(name)->AddComponent<CountingApplication>();
    }
};

TEST_F(ZephApplicationTest, CreationFixesTheFrameRateAndKeepsTheObject) {
    // Set to another rate first, so that 60 afterwards can only come from the creation.
    engine::Application::SetTargetFrameRate(30);
    CountingApplication* app = MakeApp("ApplicationScene");
    EXPECT_EQ(ZephApplication::instance(), app);
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
    EXPECT_EQ(app->gameObject().sceneHandle(), engine::World::kDontDestroyOnLoadScene);
    EXPECT_EQ(app->created, 1);
}

TEST_F(ZephApplicationTest, ASecondApplicationIsRefusedAndRemoved) {
    CountingApplication* first = MakeApp("first");
    CountingApplication* second = MakeApp("second");
    // Held from before the removal: the reference turns false once the object is gone, where a
    // plain pointer would dangle.
    engine::Ref<engine::Object> secondObject(&second->gameObject());
    EXPECT_EQ(second->created, 0) << "the refused one does no creation work";
    EXPECT_EQ(ZephApplication::instance(), first);
    h.Step();
    EXPECT_FALSE(secondObject) << "removed at the end of the frame";
    EXPECT_EQ(ZephApplication::instance(), first);
    EXPECT_EQ(log.Count(engine::LogType::Warning, "a second application object 'second' is removed"), 1);
}

TEST_F(ZephApplicationTest, BackgroundAndForegroundAreRaised) {
    CountingApplication* app = MakeApp("app");
    std::vector<std::string> heard;
    app->onApplicationDidEnterBackground.Connect([&] { heard.push_back("background"); });
    app->onApplicationWillEnterForeground.Connect([&] { heard.push_back("foreground"); });
    h.engine().SetPaused(true);
    h.engine().SetPaused(false);
    EXPECT_EQ(heard, (std::vector<std::string>{"background", "foreground"}));
}

TEST_F(ZephApplicationTest, TheInstanceGoesWithItsObject) {
    CountingApplication* app = MakeApp("app");
    // Destroyed at once, so the instance must be cleared without a Step.
    world.DestroyImmediate(&app->gameObject());
    EXPECT_EQ(ZephApplication::instance(), nullptr);
    CountingApplication* next = MakeApp("next");
    EXPECT_EQ(ZephApplication::instance(), next);
    EXPECT_EQ(next->created, 1);
}

}  // namespace
}  // namespace rv
