// AnimationEventInvoke: animation events call a method of another component by name in the next
// update; InitTarget picks the component of the named type.
#include "level/AnimationEventInvoke.h"

#include <gtest/gtest.h>

#include <string>

#include "NodesFixture.h"

namespace nodes_testing {
namespace {

class AnimationEventInvokeTest : public NodesFixture {
protected:
    void SetUp() override {
        NodesFixture::SetUp();
        // "Door" aims at the receiver; "Aim" at the mode beside it, to be replaced by InitTarget.
        ASSERT_TRUE(LoadScene("Events", R"([
            {"id": 1, "name": "Door", "components": [{"type": "AnimationEventInvoke",
                "Target": {"ref": 2, "component": "TestReceiver"}}]},
            {"id": 2, "name": "Lock", "components": [{"type": "TestMode"}, {"type": "TestReceiver"}]},
            {"id": 3, "name": "Aim", "components": [{"type": "AnimationEventInvoke",
                "Target": {"ref": 2, "component": "TestMode"}, "TargetType": "TestReceiver"}]}])"));
        Step(1);
        harness->ClearTrace();
        door = Get<rv::AnimationEventInvoke>("Door");
        ASSERT_NE(door, nullptr);
    }
    rv::AnimationEventInvoke* door = nullptr;
};

TEST_F(AnimationEventInvokeTest, DoEventCallsTheMethodInTheNextUpdate) {
    // Animation events reach the component as a message by method name.
    ASSERT_TRUE(Find("Door")->SendMessage("DoEvent", "Ping"));
    EXPECT_EQ(Flow(), Strings{}) << "not at once";
    Step(1);
    EXPECT_EQ(Flow(), Strings{"Lock.Ping"});
    Step(3);
    EXPECT_EQ(Flow(), Strings{"Lock.Ping"}) << "once";
}

TEST_F(AnimationEventInvokeTest, AnUnknownMethodOrNoTargetIsReported) {
    door->DoEvent("Nothing");
    Step(1);
    EXPECT_EQ(Errors(), Strings{"Trying to Invoke method: TestReceiver.Nothing couldn't be called."});

    log.Clear();
    world().Destroy(Find("Lock"));
    Step(1);
    door->DoEvent("Ping");
    EXPECT_EQ(Errors(), Strings{"AnimationEventInvoke on 'Door': no target for 'Ping'"});
}

TEST_F(AnimationEventInvokeTest, InitTargetTakesTheComponentOfTheNamedTypeOnTheTargetsObject) {
    auto* aim = Get<rv::AnimationEventInvoke>("Aim");
    EXPECT_EQ(aim->Target.get(), Get<TestMode>("Lock"));
    aim->InitTarget();
    EXPECT_EQ(aim->Target.get(), Get<TestReceiver>("Lock"));

    aim->TargetType = "Camera";
    aim->InitTarget();
    EXPECT_EQ(aim->Target.get(), Get<TestReceiver>("Lock")) << "kept";
    EXPECT_EQ(Errors(), Strings{"AnimationEventInvoke on 'Aim': 'Lock' has no Camera"});
}

}  // namespace
}  // namespace nodes_testing
