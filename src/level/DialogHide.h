#pragma once

#include "dialogue/ActionTask.h"

namespace rv {

// Hides the dialogue box's speech bubble and ends at once.
class DialogHide : public dialogue::ActionTask {
    RV_DIALOGUE_TYPE(DialogHide, dialogue::ActionTask)
public:
    void OnExecute() override;
};

}  // namespace rv
