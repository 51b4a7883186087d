#pragma once

#include "dialogue/DialogueNode.h"

namespace dialogue {

// Ends the dialogue with its "success" (bool, true) as the result.
class FinishNode : public DialogueNode {
    RV_DIALOGUE_TYPE(FinishNode, DialogueNode)
public:
    Status OnExecute() override;
    bool success() const { return success_; }

private:
    bool success_ = true;
};

}  // namespace dialogue
