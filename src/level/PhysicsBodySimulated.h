#pragma once

#include "dialogue/ActionTask.h"

namespace rv {

// Puts the agent's 2D rigid body into the physics simulation or takes it out, then ends.
// Parameters: "isSimulated" (bool, true).
class PhysicsBodySimulated : public dialogue::ActionTask {
    RV_DIALOGUE_TYPE(PhysicsBodySimulated, dialogue::ActionTask)
public:
    bool isSimulated = true;

    void OnExecute() override;
};

}  // namespace rv
