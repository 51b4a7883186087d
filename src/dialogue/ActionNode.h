#pragma once

#include "dialogue/DialogueNode.h"
#include "dialogue/TaskList.h"

namespace dialogue {

// Runs its tasks on its actor (each task's own agent when its entry names one), in sequence or, with
// "parallel", all at once. When they have all ended with success the tree continues through output 0;
// when one fails, through output 1 (a node without that output ends the dialogue, reported).
// Parameters: "tasks" (list of task entries), "parallel" (bool, false).
class ActionNode : public DialogueNode {
    RV_DIALOGUE_TYPE(ActionNode, DialogueNode)
public:
    bool NeedsActor() const override { return true; }
    Status OnExecute() override;
    void OnUpdate() override;
    void OnStop() override;

    TaskList& tasks() { return tasks_; }
    bool parallel() const { return parallel_; }

protected:
    void OnAttach() override;

private:
    TaskList tasks_;
    bool parallel_ = false;
};

}  // namespace dialogue
