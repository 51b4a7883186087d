#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"

namespace dialogue {

// A named participant of a dialogue: nodes that need an actor name one.
struct DialogueActor {
    RV_STRUCT(DialogueActor)
    std::string name;
    engine::Ref<engine::Object> object;
};

}  // namespace dialogue
