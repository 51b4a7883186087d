#pragma once

#include "dialogue/DialogueNode.h"

namespace rv {

// Ends the running stage: logs "Game Win" or "Game Lose" and tells the level controller.
// Parameters: "win" (bool, false).
class GameOver : public dialogue::DialogueNode {
    RV_DIALOGUE_TYPE(GameOver, dialogue::DialogueNode)
public:
    bool win = false;

    dialogue::Status OnExecute() override;
};

}  // namespace rv
