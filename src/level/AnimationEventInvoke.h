#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace rv {

// Lets animation events of a level scene call a method of another component: an event calling
// "DoEvent" with a method name has that method called on "Target" in the next update.
// Fields: "Target" (a component), "TargetType" (the type InitTarget looks for on Target's object).
class AnimationEventInvoke : public engine::Component {
    RV_COMPONENT(AnimationEventInvoke, engine::Component)
public:
    engine::Ref<engine::Component> Target;
    std::string TargetType;

    // Schedules `methodName` on Target as a call by name without delay.
    void DoEvent(const std::string& methodName);
    // Replaces Target by the component of type TargetType on Target's object.
    void InitTarget();
};

}  // namespace rv
