#pragma once

#include <vector>

#include "dialogue/BBParameter.h"
#include "dialogue/DialogueNode.h"
#include "engine/core/Ref.h"

namespace rv {

class GModeBase;

// Starts several modes at once; whichever finishes first moves the tree on through the output of its
// position in "branchModes" (its key is not looked at). The others are left running: each one that
// finishes later continues the tree again through its own position, from wherever the tree then is.
// "levelModeOver" as for ModePlayNode, after every such continue.
// Parameters: "branchModes" (list of scene objects carrying a mode), "levelModeOver" (bool).
class MultiModePlayNode : public dialogue::DialogueNode {
    RV_DIALOGUE_TYPE(MultiModePlayNode, dialogue::DialogueNode)
public:
    bool levelModeOver = false;
    std::vector<dialogue::BBParameter<engine::Ref<GModeBase>>> branchModes;

    bool NeedsActor() const override { return true; }
    dialogue::Status OnExecute() override;

private:
    void OnModeFinish(int position);
};

}  // namespace rv
