#pragma once

// Node and task types that the dialogue tests put in their graphs. They write what happens to them to
// the trace as hooks (EngineHarness::Mark), named by node id or task label.

#include <string>
#include <vector>

#include "dialogue/ActionTask.h"
#include "dialogue/BBParameter.h"
#include "dialogue/DialogueNode.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "support/Probe.h"

namespace dialogue_test {

using dialogue::Status;

// Continues through "output" at once (-1: answers Success and lets the tree continue through 0);
// with "wait" it waits for a Continue; with "fail" it answers Failure.
class TestPick : public dialogue::DialogueNode {
    RV_DIALOGUE_TYPE(TestPick, dialogue::DialogueNode)
public:
    dialogue::BBParameter<int> output = -1;
    bool wait = false;
    bool fail = false;
    int runs = 0;

    Status OnExecute() override;
    void OnUpdate() override;
    void OnStop() override;
};

// Needs an actor; marks its actor's name and is done.
class TestActorNode : public dialogue::DialogueNode {
    RV_DIALOGUE_TYPE(TestActorNode, dialogue::DialogueNode)
public:
    bool NeedsActor() const override { return true; }
    Status OnExecute() override;
};

// Marks "<label>.execute <agent>", "<label>.update <elapsed>", "<label>.stop" or
// "<label>.stop interrupted". Ends once its elapsed time reaches "seconds" (negative: never; 0: in
// OnExecute), with "succeed".
class ProbeTask : public dialogue::ActionTask {
    RV_DIALOGUE_TYPE(ProbeTask, dialogue::ActionTask)
public:
    std::string label = "task";
    dialogue::BBParameter<float> seconds = -1.0f;
    bool succeed = true;

    void OnExecute() override;
    void OnUpdate() override;
    void OnStop(bool interrupted) override;
};

enum class Mood { Calm = 0, Angry = 1, Sleepy = 2 };

// An entry of a list field whose object is a parameter.
struct TestTrigger {
    RV_STRUCT(TestTrigger)
    dialogue::BBParameter<engine::Ref<engine::Object>> target;
    float delay = 0.0f;
};

// Reads every parameter when it runs, keeps what it saw, adds 1 to "counter" and ends.
class RecordTask : public dialogue::ActionTask {
    RV_DIALOGUE_TYPE(RecordTask, dialogue::ActionTask)
public:
    dialogue::BBParameter<bool> flag = false;
    dialogue::BBParameter<int> count = 0;
    dialogue::BBParameter<float> amount = 0.0f;
    dialogue::BBParameter<std::string> text = std::string("literal");
    dialogue::BBParameter<engine::Vector2> point;
    dialogue::BBParameter<engine::Vector3> position;
    dialogue::BBParameter<engine::Color> tint;
    dialogue::BBParameter<engine::Ref<engine::Object>> target;
    dialogue::BBParameter<engine::Ref<engine::Transform>> place;
    dialogue::BBParameter<engine::Ref<testing_support::Probe>> probe;
    dialogue::BBParameter<Mood> mood = Mood::Calm;
    dialogue::BBParameter<int> counter = 0;
    std::vector<dialogue::BBParameter<engine::Ref<engine::Object>>> targets;
    std::vector<TestTrigger> triggers;

    struct Seen {
        bool flag = false;
        int count = 0;
        float amount = 0;
        std::string text;
        engine::Vector2 point;
        engine::Vector3 position;
        engine::Color tint;
        engine::Ref<engine::Object> target;
        engine::Ref<engine::Transform> place;
        engine::Ref<testing_support::Probe> probe;
        Mood mood = Mood::Calm;
        int counter = 0;
        std::vector<engine::Object*> targets;
        std::vector<engine::Object*> triggerTargets;
    };
    Seen seen;

    void OnExecute() override;
};

}  // namespace dialogue_test
