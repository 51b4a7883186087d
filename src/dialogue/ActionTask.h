#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <type_traits>

#include "dialogue/GraphElement.h"
#include "dialogue/GraphElementType.h"
#include "dialogue/Status.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace dialogue {

// An action a node runs: executed once (OnExecute), then updated every frame after the one it started
// in (OnUpdate) until it calls EndAction. It acts on its agent: the object its graph entry names as
// "agent", else the actor of the node that runs it. OnStop follows every run: after EndAction
// (interrupted false) or when the node stops it before its end (interrupted true).
//
// Derive game tasks with RV_DIALOGUE_TYPE(T, dialogue::ActionTask) and declare their fields in
// Describe; graph files give them as "parameters".
class ActionTask : public GraphElement {
public:
    static const GraphElementType& StaticType();
    static void Describe(engine::TypeBuilder<ActionTask>& b);

    engine::Object* agent() const { return agent_.get(); }
    // The agent's transform or a component on it; null without an agent or such a component.
    template <class T>
    T* agentAs() const;
    // Game seconds since the task started; frozen once it ended; 0 while it rests.
    float elapsedTime() const;
    Status status() const { return status_; }
    bool isRunning() const { return status_ == Status::Running; }

    // Ends the run with success or failure; ignored when the task is not running.
    void EndAction(bool success = true);

    // Run by the task list that holds it. A running task that is executed again is stopped first.
    using EndCallback = std::function<void(ActionTask& task, bool success)>;
    void Execute(engine::Object* defaultAgent, EndCallback onEnd = nullptr);
    void Update();
    void Stop();

    // The object the graph names as this task's agent (a name, a path or a blackboard object variable).
    void SetAgentParameter(BBParameter<engine::Ref<engine::Object>> agent) {
        agentParameter_ = std::move(agent);
    }
    const std::optional<BBParameter<engine::Ref<engine::Object>>>& agentParameter() const {
        return agentParameter_;
    }

    // Hooks, public so that task lists and tests can drive them.
    virtual void OnExecute() {}
    virtual void OnUpdate() {}
    virtual void OnStop(bool /*interrupted*/) {}

protected:
    ActionTask() = default;

private:
    std::optional<BBParameter<engine::Ref<engine::Object>>> agentParameter_;
    engine::Ref<engine::Object> agent_;
    Status status_ = Status::Resting;
    double startTime_ = 0.0;
    double endTime_ = 0.0;
    std::uint64_t startFrame_ = 0;
    EndCallback onEnd_;
};

template <class T>
T* ActionTask::agentAs() const {
    engine::Object* a = agent();
    if (!a) return nullptr;
    if constexpr (std::is_same_v<T, engine::Object>) {
        return a;
    } else if constexpr (std::is_same_v<T, engine::Transform>) {
        return &a->transform();
    } else {
        return a->GetComponent<T>();
    }
}

}  // namespace dialogue
