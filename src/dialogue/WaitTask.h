#pragma once

#include "dialogue/ActionTask.h"
#include "dialogue/BBParameter.h"

namespace dialogue {

// Ends with success once its elapsed time reaches "seconds" (float parameter, 1); at once for 0 or less.
class WaitTask : public ActionTask {
    RV_DIALOGUE_TYPE(WaitTask, ActionTask)
public:
    BBParameter<float> seconds = 1.0f;

    void OnExecute() override;
    void OnUpdate() override;
};

}  // namespace dialogue
