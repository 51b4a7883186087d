/*
 * Animates one vector of a transform between two values and fires animator triggers on the way.
 * OnExecute fixes both ends, OnUpdate writes the blended value and then passes the elapsed time to
 * UpdateTriggers. Read and Write must pick the same property for each transformMode. The start
 * value and the ponging flag outlive a run, which is how the next one knows where to return.
 */
#include "level/SpinMotion.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"

namespace rv {

RV_REGISTER_DIALOGUE_TYPE(SpinMotion)
RV_REGISTER_TYPE(SpinMotion::ActionTrigger)

void SpinMotion::Describe(engine::TypeBuilder<SpinMotion>& b) {
    b.Field("transformMode", &SpinMotion::transformMode)
        .Field("mode", &SpinMotion::mode)
        .Field("playMode", &SpinMotion::playMode)
        .Field("targetPosition", &SpinMotion::targetPosition)
        .Field("curve", &SpinMotion::curve)
        .Field("time", &SpinMotion::time)
        .Field("actionTriggers", &SpinMotion::actionTriggers);
}

void SpinMotion::ActionTrigger::Describe(engine::TypeBuilder<ActionTrigger>& b) {
    b.Field("target", &ActionTrigger::target)
        .Field("key", &ActionTrigger::key)
        .Field("delay", &ActionTrigger::delay);
}

engine::Vector3 SpinMotion::Read(const engine::Transform& t) const {
    switch (transformMode) {
        case TransformMode::Rotation:
            return t.localEulerAngles();
        case TransformMode::Scale:
            return t.localScale();
        case TransformMode::Position:
            break;
    }
    return t.localPosition();
}

void SpinMotion::Write(engine::Transform& t, engine::Vector3 value) const {
    switch (transformMode) {
        case TransformMode::Rotation:
            t.SetLocalEulerAngles(value);
            return;
        case TransformMode::Scale:
            t.SetLocalScale(value);
            return;
        case TransformMode::Position:
            break;
    }
    t.SetLocalPosition(value);
}

void SpinMotion::OnExecute() {
    target_ = agentAs<engine::Transform>();
    engine::Transform* target = target_.get();
    if (!target) {
        Report("no agent to move");
        EndAction(true);
        return;
    }
    // The old start must become the end before it is overwritten below. A first run from 0 to 5 is
    // followed by one from 5 to 0, then by one from 0 to 5.
    if (ponging) endValue_ = startValue_;
    startValue_ = Read(*target);
    if (!ponging) {
        endValue_ =
            Value(targetPosition) + (mode == MotionMode::Additive ? startValue_ : engine::Vector3::Zero());
    }
    nowActionIndex = 0;
    nowActionTime = 0.0f;
    ponging = playMode == PlayMode::PingPong;
    // The limit is in units of the chosen property, so a scale change from 1.0 to 1.05 on one axis
    // is dropped too, and the end value is not written.
    if (engine::Vector3::Distance(startValue_, endValue_) < 0.1f) EndAction(true);
}

void SpinMotion::OnUpdate() {
    engine::Transform* target = target_.get();
    if (!target) {
        EndAction(true);
        return;
    }
    const float elapsed = elapsedTime();
    const float duration = Value(time);
    // A duration of zero or less goes straight to the curve's value at 1. Progress is not clamped
    // here: an update at 0.6 s of a 0.5 s run asks the curve for 1.2.
    const float progress = duration > 0.0f ? elapsed / duration : 1.0f;
    Write(*target, engine::Vector3::Lerp(startValue_, endValue_, Value(curve).Evaluate(progress)));
    // Comes before the end test, so a trigger due on the last update still fires.
    UpdateTriggers(elapsed);
    if (elapsed >= duration) EndAction(true);
}

void SpinMotion::UpdateTriggers(float elapsed) {
    const int count = static_cast<int>(actionTriggers.size());
    if (nowActionIndex >= count) return;
    const ActionTrigger& trigger = actionTriggers[nowActionIndex];
    // The summed delays carry float rounding; a trigger due this frame must not slip to the next.
    constexpr float kTolerance = 1e-4f;
    if (elapsed - nowActionTime + kTolerance < trigger.delay) return;
    // A missing animator is passed over silently, but its trigger still takes its turn and its
    // delay.
    if (engine::Animator* animator = Value(trigger.target).get()) animator->SetTrigger(trigger.key);
    ++nowActionIndex;
    if (nowActionIndex < count) nowActionTime += actionTriggers[nowActionIndex].delay;
}

}  // namespace rv
