// Sounds attached to animator states: played when the state is entered, by the animator itself.
#include "platform/SoundEffectStateMachine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SoundFixture.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace rv {
namespace {

using Strings = std::vector<std::string>;

// A door animator: "Closed" (the default) and "Open", with a trigger each way.
class SoundEffectStateMachineTest : public sound_testing::SoundFixture {
protected:
    void SetUp() override {
        SoundFixture::SetUp();
        WriteClip("door");
        auto controller = std::make_shared<engine::AnimatorController>("Door");
        controller->AddParameter({"Open", engine::AnimatorParameterType::Trigger});
        controller->AddParameter({"Close", engine::AnimatorParameterType::Trigger});
        controller->AddState({"Closed"});
        controller->AddState({"Open"});
        // A transition names its two states first and its trigger inside the condition, so the two
        // uses of "Open" here are different things: the state to enter and the parameter that
        // allows it.
        controller->AddTransition({"Closed", "Open", {{engine::AnimatorConditionMode::If, "Open"}}});
        controller->AddTransition({"Open", "Closed", {{engine::AnimatorConditionMode::If, "Close"}}});
        animator = harness->engine().world().CreateObject("Door")->AddComponent<engine::Animator>();
        animator->controller = controller;
    }

    engine::Animator* animator = nullptr;
};

TEST_F(SoundEffectStateMachineTest, EnteringTheStatePlaysItsSound) {
    animator->AddBehaviour("Open", std::make_unique<SoundEffectStateMachine>("door"));
    Step(2);
    EXPECT_EQ(Traced("sound"), Strings{}) << "the default state has no sound";
    animator->SetTrigger("Open");
    Step(2);
    EXPECT_EQ(Traced("sound"), Strings{"Common:door"});
    // Goes back through "Closed", which has no behaviour and adds nothing to the trace, so that
    // the second "Open" is a new entry and not a stay in the same state.
    animator->SetTrigger("Close");
    Step(2);
    animator->SetTrigger("Open");
    Step(2);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(Traced("sound"), (Strings{"Common:door", "Common:door"})) << "every entry";
}

TEST_F(SoundEffectStateMachineTest, AnEmptyKeyPlaysNothing) {
    animator->AddBehaviour("Open", std::make_unique<SoundEffectStateMachine>());
    animator->AddBehaviour("Closed", std::make_unique<SoundEffectStateMachine>(""));
    Step();
    // Play enters a state by name, without a trigger. The asserts matter: if a state had not been
    // entered, the empty trace below would prove nothing.
    ASSERT_TRUE(animator->Play("Open"));
    ASSERT_TRUE(animator->Play("Closed"));
    EXPECT_EQ(Traced("sound"), Strings{});
    // An empty trace would also fit a lookup that was tried and failed, so the warnings are
    // checked as well.
    EXPECT_TRUE(log.Messages(engine::LogType::Warning).empty()) << "not even a lookup of \"Common:\"";
}

}  // namespace
}  // namespace rv
