#pragma once

#include <string>
#include <vector>

#include "dialogue/ActionTask.h"
#include "dialogue/BBParameter.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/anim/AnimationCurveCodec.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class Animator;
}  // namespace engine

namespace rv {

// Moves the agent's local position, local Euler angles or local scale ("transformMode") from where it
// is to "targetPosition" (an offset from there in Additive "mode") over "time" seconds, shaped by
// "curve", and fires animator triggers on the way. In PingPong "playMode" every later run goes back to
// where the run before it started. A run whose start and end are closer than 0.1 ends at once.
//
// Triggers fire one a frame at most, in order: the first once the elapsed time reaches its delay; after
// each, the wait for the next counts from the sum of the delays of the triggers after the first up to
// that next one (0.2, 0.3, 0.5 fire at 0.2, 0.6 and 1.3 s).
// Parameters: "transformMode" (0 position, 1 rotation, 2 scale), "mode" (0 absolute, 1 additive),
// "playMode" (0 normal, 1 ping-pong), "targetPosition", "curve" (ease-in-out from (0, 0) to (1, 1)),
// "time" (0.5), "actionTriggers" (list of {"target": animator object, "key": trigger, "delay"}).
class SpinMotion : public dialogue::ActionTask {
    RV_DIALOGUE_TYPE(SpinMotion, dialogue::ActionTask)
public:
    enum class TransformMode { Position = 0, Rotation = 1, Scale = 2 };
    enum class MotionMode { Absolute = 0, Additive = 1 };
    enum class PlayMode { Normal = 0, PingPong = 1 };

    struct ActionTrigger {
        RV_STRUCT(ActionTrigger)
    public:
        dialogue::BBParameter<engine::Ref<engine::Animator>> target;
        std::string key;
        float delay = 0.0f;
    };

    TransformMode transformMode = TransformMode::Position;
    MotionMode mode = MotionMode::Absolute;
    PlayMode playMode = PlayMode::Normal;
    dialogue::BBParameter<engine::Vector3> targetPosition;
    dialogue::BBParameter<engine::AnimationCurve> curve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    dialogue::BBParameter<float> time = 0.5f;
    std::vector<ActionTrigger> actionTriggers;

    void OnExecute() override;
    void OnUpdate() override;

private:
    engine::Vector3 Read(const engine::Transform& t) const;
    void Write(engine::Transform& t, engine::Vector3 value) const;
    void UpdateTriggers(float elapsed);

    engine::Ref<engine::Transform> target_;
    engine::Vector3 startValue_;
    engine::Vector3 endValue_;
    // Kept between runs: the next run of a ping-pong goes back to startValue_.
    bool ponging = false;
    int nowActionIndex = 0;
    float nowActionTime = 0.0f;
};

}  // namespace rv
