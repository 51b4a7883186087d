/*
 * Runs one action through its states: Execute starts it, Update drives it, and EndAction or Stop
 * ends it. Both endings do nothing unless the task is running, so a run ends once. Only EndAction
 * reports to the callback; Stop drops it uncalled.
 */
#include "dialogue/ActionTask.h"

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"

namespace dialogue {

RV_REGISTER_DIALOGUE_TYPE(ActionTask)

void ActionTask::Describe(engine::TypeBuilder<ActionTask>&) {}

float ActionTask::elapsedTime() const {
    if (status_ == Status::Resting) return 0.0f;
    const double now = status_ == Status::Running ? engine::Time::timeAsDouble() : endTime_;
    return static_cast<float>(now - startTime_);
}

void ActionTask::Execute(engine::Object* defaultAgent, EndCallback onEnd) {
    if (status_ == Status::Running) Stop();
    agent_ = agentParameter_ ? Value(*agentParameter_) : engine::Ref<engine::Object>(defaultAgent);
    startTime_ = engine::Time::timeAsDouble();
    endTime_ = startTime_;
    startFrame_ = engine::Time::frameCount();
    status_ = Status::Running;
    onEnd_ = std::move(onEnd);
    // Comes last because OnExecute may call EndAction at once, which needs the Running status and
    // the callback in place.
    OnExecute();
}

void ActionTask::Update() {
    if (status_ != Status::Running || engine::Time::frameCount() == startFrame_) return;
    OnUpdate();
}

void ActionTask::EndAction(bool success) {
    if (status_ != Status::Running) return;
    status_ = success ? Status::Success : Status::Failure;
    endTime_ = engine::Time::timeAsDouble();
    // Taken out before the hook runs, so if OnStop executes the task again, the new run's callback
    // is kept and this run still reports to its own.
    EndCallback onEnd = std::exchange(onEnd_, nullptr);
    OnStop(false);
    if (onEnd) onEnd(*this, success);
}

void ActionTask::Stop() {
    if (status_ != Status::Running) return;
    status_ = Status::Resting;
    endTime_ = engine::Time::timeAsDouble();
    onEnd_ = nullptr;
    OnStop(true);
}

}  // namespace dialogue
