#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/core/Ref.h"

namespace engine {
class Object;
}  // namespace engine

namespace dialogue {

class ActionTask;
class DialogueTreeController;

// A list of action tasks that runs them one after another or all at once. A field of this type in a
// node reads the graph's list of task entries: [{"type": "TaskType", "agent": ..., "parameters": {...}}].
//
// In sequence each task starts when the one before it ends with success; in parallel all start
// together. The run ends with success once every task has, and with failure as soon as one fails (the
// tasks still running are stopped).
class TaskList {
public:
    using DoneCallback = std::function<void(bool success)>;

    TaskList();
    ~TaskList();
    TaskList(const TaskList&) = delete;
    TaskList& operator=(const TaskList&) = delete;

    std::size_t size() const { return tasks_.size(); }
    bool empty() const { return tasks_.empty(); }
    ActionTask& operator[](std::size_t i) const { return *tasks_[i]; }
    void Add(std::unique_ptr<ActionTask> task);
    void Clear();

    // Attaches every task, placed as `place` + " task <i>".
    void Attach(DialogueTreeController& controller, const std::string& place);

    // Starts a run; `onDone` is called once when it ends, possibly before Run returns. A running list
    // is stopped first.
    void Run(engine::Object* agent, bool parallel, DoneCallback onDone);
    // Updates the running tasks; called every frame while the run lasts.
    void Update();
    // Stops a run before its end: every running task is stopped and `onDone` is dropped.
    void Stop();
    bool running() const { return running_; }

private:
    void StartSequence();
    void TaskEnded(ActionTask& task, bool success);
    void SettleParallel();
    void Finish(bool success);

    std::vector<std::unique_ptr<ActionTask>> tasks_;
    engine::Ref<engine::Object> agent_;
    bool parallel_ = false;
    bool running_ = false;
    bool starting_ = false;  // inside the loop that starts tasks
    bool failed_ = false;
    std::size_t current_ = 0;
    std::uint64_t run_ = 0;
    DoneCallback onDone_;
};

}  // namespace dialogue

namespace engine {

template <>
struct FieldCodec<dialogue::TaskList> {
    static std::string TypeName();
    static bool Read(const Json& v, dialogue::TaskList& out, LoadContext& ctx);
    static bool Write(const dialogue::TaskList& value, Json& out, WriteContext& ctx);
    static bool IsEmpty(const dialogue::TaskList& value) { return value.empty(); }
    static void Visit(const dialogue::TaskList& value, FieldVisitor& visitor);
};

}  // namespace engine
