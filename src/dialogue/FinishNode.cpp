/*
 * Ends the dialogue with the node's configured result.
 */
#include "dialogue/FinishNode.h"

#include "dialogue/DialogueTreeController.h"
#include "engine/core/TypeBuilder.h"

namespace dialogue {

RV_REGISTER_DIALOGUE_TYPE(FinishNode)

void FinishNode::Describe(engine::TypeBuilder<FinishNode>& b) {
    b.Field("success", &FinishNode::success_);
}

Status FinishNode::OnExecute() {
    // Set before StopDialogue, so End does not find the node Running and reset it to Resting.
    SetStatus(success_ ? Status::Success : Status::Failure);
    if (controller()) controller()->StopDialogue(success_);
    return status();
}

}  // namespace dialogue
