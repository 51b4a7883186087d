#pragma once

#include <functional>

#include "core/Easing.h"
#include "engine/core/Routine.h"

namespace engine {
class Component;
}

namespace rv {

// Value tweens run as routines on a component. The action gets the start value in the starting frame,
// then one value a frame along the curve, and finally the end value exactly; then onComplete runs.
class BehaviourExtension {
public:
    using Action = std::function<void(float)>;
    using Done = std::function<void()>;

    static engine::RoutineHandle Tween(engine::Component& behaviour, float start, float end, float duration,
                                       Action action);
    static engine::RoutineHandle Tween(engine::Component& behaviour, float start, float end, float duration,
                                       Action action, Easing::Type easingType);
    static engine::RoutineHandle Tween(engine::Component& behaviour, float start, float end, float duration,
                                       Action action, Done onComplete);
    static engine::RoutineHandle Tween(engine::Component& behaviour, float start, float end, float duration,
                                       Action action, Done onComplete, Easing::Type easingType);
};

}  // namespace rv
