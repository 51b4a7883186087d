// The quit hook: run once, before the objects go, whether the host runs it early or leaves it to shutdown.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/TypeBuilder.h"
#include "support/WorldFixture.h"

namespace {

// Counts through pointers, because the component is gone by the time the test reads the totals.
// Both pointers must be set before either hook runs, since the hooks do not check for null.
class QuitCounter : public engine::Component {
    RV_COMPONENT(QuitCounter, engine::Component)
public:
    int* quits = nullptr;
    int* destroys = nullptr;
    void OnApplicationQuit() override { ++*quits; }
    void OnDestroy() override { ++*destroys; }
};

RV_REGISTER_TYPE(QuitCounter)
void QuitCounter::Describe(engine::TypeBuilder<QuitCounter>&) {}

class Quit : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        auto* c = Make("App")->AddComponent<QuitCounter>();
        c->quits = &quits;
        c->destroys = &destroys;
        h.Step();
    }
    int quits = 0;
    int destroys = 0;
};

TEST_F(Quit, AnEarlyBroadcastLeavesTheObjectsAndShutdownDoesNotRepeatIt) {
    h.engine().BroadcastQuit();
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(destroys, 0) << "objects live on until shutdown";
    // The second broadcast must not reach the hook again, and neither must the shutdown after it:
    // the count stays at 1 through both.
    h.engine().BroadcastQuit();
    EXPECT_EQ(quits, 1);
    h.engine().Shutdown();
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(destroys, 1);
}

TEST_F(Quit, ShutdownAloneRunsTheHookBeforeDestroying) {
    // With no broadcast beforehand, Shutdown has to run the hook itself. It must do so while the
    // component exists, or quits would stay 0.
    h.engine().Shutdown();
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(destroys, 1);
}

}  // namespace
