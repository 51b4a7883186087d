#pragma once

#include "dialogue/ActionTask.h"
#include "dialogue/BBParameter.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace rv {

// Puts "Target" at the world position "position" with the world rotation "rotation" (Euler angles in
// degrees), then ends. Parameters: "Target" (a scene object), "position", "rotation".
class ObjectDefaultState : public dialogue::ActionTask {
    RV_DIALOGUE_TYPE(ObjectDefaultState, dialogue::ActionTask)
public:
    dialogue::BBParameter<engine::Ref<engine::Transform>> Target;
    engine::Vector3 position;
    engine::Vector3 rotation;

    void OnExecute() override;
};

}  // namespace rv
