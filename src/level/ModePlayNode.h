#pragma once

#include <string>
#include <vector>

#include "dialogue/BBParameter.h"
#include "dialogue/DialogueNode.h"
#include "engine/core/Ref.h"

namespace rv {

class GModeBase;

// Starts a mode and waits for it; the mode's result key picks the output: an empty key output 0, else
// the first entry of "branchChoices" equal to the key, else the first empty entry. A key matching
// nothing leaves the node done without moving the tree on. With "levelModeOver" the level's hint
// drawing is hidden and the level controller's OnLevelModeOver raised once the tree was told to go on.
// When the tree leaves the node before the mode finished (the stage is over), the mode is stopped.
// Parameters: "targetMode" (a scene object carrying a mode), "branchChoices" (list of texts, one an
// output), "levelModeOver" (bool).
class ModePlayNode : public dialogue::DialogueNode {
    RV_DIALOGUE_TYPE(ModePlayNode, dialogue::DialogueNode)
public:
    bool levelModeOver = false;
    dialogue::BBParameter<engine::Ref<GModeBase>> targetMode;
    std::vector<std::string> branchChoices;

    bool NeedsActor() const override { return true; }
    dialogue::Status OnExecute() override;
    void OnStop() override;

    // The output a result key takes; -1 when none.
    int OutputFor(const std::string& key) const;
    // Hides the hint drawing and raises OnLevelModeOver of the level controller.
    static void LevelModeOver();

private:
    void OnModeFinish(const std::string& key);
};

}  // namespace rv
