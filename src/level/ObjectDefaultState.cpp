/*
 * Moves a scene object to a fixed position and rotation in a single step of a dialogue tree; a
 * missing Target is skipped silently and the task still ends with success.
 */
#include "level/ObjectDefaultState.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"

namespace rv {

RV_REGISTER_DIALOGUE_TYPE(ObjectDefaultState)

void ObjectDefaultState::Describe(engine::TypeBuilder<ObjectDefaultState>& b) {
    b.Field("Target", &ObjectDefaultState::Target)
        .Field("position", &ObjectDefaultState::position)
        .Field("rotation", &ObjectDefaultState::rotation);
}

void ObjectDefaultState::OnExecute() {
    if (engine::Transform* target = Value(Target).get()) {
        target->SetPosition(position);
        target->SetEulerAngles(rotation);
    }
    EndAction(true);
}

}  // namespace rv
