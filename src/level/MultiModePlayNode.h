#pragma once

#include <vector>

#include "dialogue/BBParameter.h"
#include "dialogue/DialogueNode.h"
#include "engine/core/Ref.h"

namespace rv {

class GModeBase;

// Starts several modes at once; whichever finishes first decides: the others are stopped (they end
// without reporting, their time-outs with them), then the tree moves on through the output of the
// winner's position in "branchModes" (its key is not looked at). So a later finish never moves the
// tree again, and a mode the next node begins afresh is not running twice. The modes are stopped too
// when the tree leaves the node before any of them finished. "levelModeOver" as for ModePlayNode.
// Parameters: "branchModes" (list of scene objects carrying a mode), "levelModeOver" (bool).
class MultiModePlayNode : public dialogue::DialogueNode {
    RV_DIALOGUE_TYPE(MultiModePlayNode, dialogue::DialogueNode)
public:
    bool levelModeOver = false;
    std::vector<dialogue::BBParameter<engine::Ref<GModeBase>>> branchModes;

    bool NeedsActor() const override { return true; }
    dialogue::Status OnExecute() override;
    void OnStop() override;

private:
    void OnModeFinish(unsigned run, int position);
    // Stops every branch mode still running.
    void StopModes();

    unsigned run_ = 0;       // grows with every execution; a finish of an earlier one is not heard
    bool decided_ = false;  // a mode of this execution has finished
};

}  // namespace rv
