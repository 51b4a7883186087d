/*
 * Settles a node's own status, then asks the controller to move the dialogue on.
 */
#include "dialogue/DialogueNode.h"

#include "dialogue/DialogueTreeController.h"
#include "engine/core/TypeBuilder.h"

namespace dialogue {

RV_REGISTER_DIALOGUE_TYPE(DialogueNode)

void DialogueNode::Describe(engine::TypeBuilder<DialogueNode>&) {}

bool DialogueNode::Continue(int output) {
    // Once the node is no longer Running, the controller's Continue skips OnStop for it.
    if (status_ == Status::Running) status_ = Status::Success;
    return controller() && controller()->Continue(output);
}

}  // namespace dialogue
