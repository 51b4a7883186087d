/*
 * Hands the node's work to its task list and reports Running; the tree moves on only when the
 * list's callback chooses an output. Until then OnUpdate drives the list, and OnStop ends it.
 */
#include "dialogue/ActionNode.h"

#include "engine/core/TypeBuilder.h"

namespace dialogue {

RV_REGISTER_DIALOGUE_TYPE(ActionNode)

void ActionNode::Describe(engine::TypeBuilder<ActionNode>& b) {
    b.Field("tasks", &ActionNode::tasks_).Field("parallel", &ActionNode::parallel_);
}

void ActionNode::OnAttach() {
    if (controller()) tasks_.Attach(*controller(), place());
}

Status ActionNode::OnExecute() {
    tasks_.Run(actor(), parallel_, [this](bool success) {
        if (success) {
            Continue(0);
        } else {
            SetStatus(Status::Failure);
            Continue(1);
        }
    });
    return Status::Running;
}

void ActionNode::OnUpdate() {
    tasks_.Update();
}

void ActionNode::OnStop() {
    tasks_.Stop();
}

}  // namespace dialogue
