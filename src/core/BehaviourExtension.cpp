/*
 * Runs value tweens as coroutines on a component. The shorter Tween overloads fill in an empty
 * Done or linear easing and forward to the last one, which starts TweenRoutine. The routine takes
 * its callbacks by value, so they live in the coroutine frame between frames.
 */
#include "core/BehaviourExtension.h"

#include "engine/core/Component.h"
#include "engine/core/Time.h"

namespace rv {

namespace {

engine::Routine TweenRoutine(float start, float end, float duration, BehaviourExtension::Action action,
                             BehaviourExtension::Done onComplete, Easing::Type type) {
    // Without an action the routine ends here, and onComplete does not run either.
    if (!action) co_return;
    float time = 0.0f;
    // A duration of zero or less skips the loop, so nothing is divided by zero and the end value
    // is applied at once.
    while (time < duration) {
        float t = time / duration;
        if (type != Easing::Type::Linear) t = Easing::Interpolate(type, t);
        // From 10 to 20 over 2 seconds, 0.5 seconds in gives t = 0.25 and, with linear easing,
        // 12.5.
        action(start + (end - start) * t);
        time += engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
    action(end);
    if (onComplete) onComplete();
}

}  // namespace

engine::RoutineHandle BehaviourExtension::Tween(engine::Component& behaviour, float start, float end,
                                                float duration, Action action) {
    return Tween(behaviour, start, end, duration, std::move(action), Done{}, Easing::Type::Linear);
}

engine::RoutineHandle BehaviourExtension::Tween(engine::Component& behaviour, float start, float end,
                                                float duration, Action action, Easing::Type easingType) {
    return Tween(behaviour, start, end, duration, std::move(action), Done{}, easingType);
}

engine::RoutineHandle BehaviourExtension::Tween(engine::Component& behaviour, float start, float end,
                                                float duration, Action action, Done onComplete) {
    return Tween(behaviour, start, end, duration, std::move(action), std::move(onComplete),
                 Easing::Type::Linear);
}

engine::RoutineHandle BehaviourExtension::Tween(engine::Component& behaviour, float start, float end,
                                                float duration, Action action, Done onComplete,
                                                Easing::Type easingType) {
    return behaviour.StartCoroutine(
        TweenRoutine(start, end, duration, std::move(action), std::move(onComplete), easingType));
}

}  // namespace rv
