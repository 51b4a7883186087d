/*
 * Passes an animation event on to another component by method name. Describe registers DoEvent and
 * InitTarget under their names, and InitTarget re-points Target, which decides where later DoEvent
 * calls go. A missing target or component is logged as an error with this object's path, and the
 * call then ends.
 */
#include "level/AnimationEventInvoke.h"

#include "engine/core/Logger.h"
#include "engine/core/Object.h"
#include "engine/core/TypeBuilder.h"

namespace rv {

RV_REGISTER_TYPE(AnimationEventInvoke)

void AnimationEventInvoke::Describe(engine::TypeBuilder<AnimationEventInvoke>& b) {
    b.Field("Target", &AnimationEventInvoke::Target).Field("TargetType", &AnimationEventInvoke::TargetType);
    b.Method("DoEvent", &AnimationEventInvoke::DoEvent);
    b.Method("InitTarget", &AnimationEventInvoke::InitTarget);
}

void AnimationEventInvoke::DoEvent(const std::string& methodName) {
    engine::Component* target = Target.get();
    if (!target) {
        engine::Logger::Instance().Write(
            engine::LogType::Error,
            "AnimationEventInvoke on '" + gameObject().Path() + "': no target for '" + methodName + "'");
        return;
    }
    // Only scheduled here, so callers cannot count on its effects when DoEvent returns.
    target->Invoke(methodName, 0.0f);
}

void AnimationEventInvoke::InitTarget() {
    engine::Component* target = Target.get();
    if (!target) {
        engine::Logger::Instance().Write(engine::LogType::Error,
                                         "AnimationEventInvoke on '" + gameObject().Path() + "': no target");
        return;
    }
    // Searches the object Target sits on, not this one.
    engine::Component* found = target->gameObject().GetComponent(TargetType);
    if (!found) {
        engine::Logger::Instance().Write(engine::LogType::Error,
                                         "AnimationEventInvoke on '" + gameObject().Path() + "': '" +
                                             target->gameObject().Path() + "' has no " + TargetType);
        return;
    }
    // A failed lookup has returned by now, leaving the old Target in use.
    Target = found;
}

}  // namespace rv
