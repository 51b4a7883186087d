/*
 * Registers the actor struct and exposes its name and object as fields.
 */
#include "dialogue/DialogueActor.h"

namespace dialogue {

RV_REGISTER_TYPE(DialogueActor)

void DialogueActor::Describe(engine::TypeBuilder<DialogueActor>& b) {
    b.Field("name", &DialogueActor::name).Field("object", &DialogueActor::object);
}

}  // namespace dialogue
