/*
 * Runs a list of owned tasks in order or together, and reads, writes and visits that list as a
 * JSON field. Run starts the tasks, which report back through TaskEnded; Update drives them while
 * they wait, and Finish hands the result to the caller. A task may end, stop the list or restart
 * it from inside a call, so run_ numbers the runs to let a loop notice that its own is over. While
 * starting_ is set, TaskEnded leaves the verdict to the loop still on the stack.
 */
#include "dialogue/TaskList.h"

#include "dialogue/ActionTask.h"
#include "dialogue/BBParameter.h"
#include "dialogue/GraphElementType.h"
#include "engine/core/LoadContext.h"
#include "engine/util/JsonUtil.h"

namespace dialogue {

TaskList::TaskList() = default;

TaskList::~TaskList() = default;

void TaskList::Add(std::unique_ptr<ActionTask> task) {
    if (task) tasks_.push_back(std::move(task));
}

void TaskList::Clear() {
    // Ends the run first, so its onDone is dropped and no task is destroyed in the middle of a
    // run.
    Stop();
    tasks_.clear();
}

void TaskList::Attach(DialogueTreeController& controller, const std::string& place) {
    for (std::size_t i = 0; i < tasks_.size(); ++i) {
        tasks_[i]->Attach(controller, place + " task " + std::to_string(i));
    }
}

void TaskList::Run(engine::Object* agent, bool parallel, DoneCallback onDone) {
    if (running_) Stop();
    const std::uint64_t run = ++run_;
    agent_ = agent;
    parallel_ = parallel;
    running_ = true;
    starting_ = false;
    failed_ = false;
    current_ = 0;
    onDone_ = std::move(onDone);
    // An empty list succeeds at once, so onDone is called before Run returns.
    if (tasks_.empty()) {
        Finish(true);
        return;
    }
    if (!parallel_) {
        StartSequence();
        return;
    }
    starting_ = true;
    for (auto& task : tasks_) {
        // A task that fails inside Execute keeps the later ones from starting; SettleParallel then
        // stops those already started.
        if (run != run_ || failed_) break;
        task->Execute(agent_.get(), [this](ActionTask& t, bool ok) { TaskEnded(t, ok); });
    }
    if (run != run_ || !running_) return;
    starting_ = false;
    // Tasks that ended inside the loop were only noted, so the run is judged here, once the loop
    // is over. Without this a list whose tasks all end at once would never finish.
    SettleParallel();
}

// Goes on from current_ until a task has to wait. With three tasks of which the first two end at
// once, current_ goes 0, 1, 2 and the method returns; when the third ends, TaskEnded makes it 3
// and calls again, the loop is skipped and the run succeeds. Looping here, instead of advancing in
// TaskEnded, keeps instant tasks from nesting calls.
void TaskList::StartSequence() {
    const std::uint64_t run = run_;
    starting_ = true;
    while (current_ < tasks_.size()) {
        ActionTask& task = *tasks_[current_];
        task.Execute(agent_.get(), [this](ActionTask& t, bool ok) { TaskEnded(t, ok); });
        if (run != run_ || !running_) return;  // stopped or restarted from inside the task
        if (task.isRunning()) {
            starting_ = false;
            return;
        }
        if (task.status() != Status::Success) {
            Finish(false);
            return;
        }
        ++current_;
    }
    Finish(true);
}

void TaskList::TaskEnded(ActionTask& task, bool success) {
    // Stop and Finish clear running_ before calling out, so late reports from their tasks end
    // here.
    if (!running_) return;
    if (!success) failed_ = true;
    if (starting_) return;  // the loop that started it settles
    if (parallel_) {
        SettleParallel();
        return;
    }
    // In sequence only a report from the current task may move the list on.
    if (current_ >= tasks_.size() || &task != tasks_[current_].get()) return;
    if (failed_) {
        Finish(false);
        return;
    }
    ++current_;
    StartSequence();
}

void TaskList::SettleParallel() {
    if (failed_) {
        const std::uint64_t run = run_;
        for (auto& task : tasks_) {
            task->Stop();
            // A task's Stop may run code that restarts the list; the failure then belongs to an
            // older run and must not end the new one.
            if (run != run_) return;
        }
        Finish(false);
        return;
    }
    for (const auto& task : tasks_) {
        if (task->isRunning()) return;
    }
    Finish(true);
}

void TaskList::Update() {
    if (!running_) return;
    const std::uint64_t run = run_;
    if (!parallel_) {
        // One task is updated per call: if it ends here and the next one starts, that one gets its
        // first Update on the next call.
        if (current_ < tasks_.size()) tasks_[current_]->Update();
        return;
    }
    for (auto& task : tasks_) {
        if (run != run_ || !running_) return;
        task->Update();
    }
}

void TaskList::Stop() {
    if (!running_) return;
    running_ = false;
    starting_ = false;
    // Makes the loops in Run, StartSequence, SettleParallel and Update give up when Stop was
    // called from inside one of their tasks.
    ++run_;
    onDone_ = nullptr;
    for (auto& task : tasks_) task->Stop();
}

void TaskList::Finish(bool success) {
    running_ = false;
    starting_ = false;
    // The callback is moved out before the call because it may start a new run, which stores its
    // own onDone_. Callers return right after Finish, so they don't disturb that run.
    DoneCallback done = std::exchange(onDone_, nullptr);
    if (done) done(success);
}

}  // namespace dialogue

namespace engine {

std::string FieldCodec<dialogue::TaskList>::TypeName() {
    return "tasks";
}

bool FieldCodec<dialogue::TaskList>::Read(const Json& v, dialogue::TaskList& out, LoadContext& ctx) {
    // The old tasks go even when the value turns out to be bad.
    out.Clear();
    if (v.is_null()) return true;
    if (!v.is_array()) {
        ctx.Error("expected a list of tasks");
        return false;
    }
    const std::string outer = ctx.place;
    bool ok = true;
    for (std::size_t i = 0; i < v.size(); ++i) {
        // The index counts entries in the JSON, not tasks added, so messages still point at the
        // right entry after one was skipped. With outer "intro", the first entry is "intro task
        // 0".
        ctx.place = (outer.empty() ? "" : outer + " ") + "task " + std::to_string(i);
        const Json& entry = v[i];
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
            ctx.Error("a task is {\"type\": \"TaskType\", \"agent\": ..., \"parameters\": {...}}");
            ok = false;
            continue;
        }
        // An unknown member fails the read, but the task is still built so that its other errors
        // are reported too.
        for (auto it = entry.begin(); it != entry.end(); ++it) {
            if (it.key() != "type" && it.key() != "agent" && it.key() != "parameters") {
                ctx.Error("unknown member '" + it.key() + "'");
                ok = false;
            }
        }
        const std::string typeName = entry["type"].get<std::string>();
        const dialogue::GraphElementType* type = dialogue::GraphElementType::FindTaskType(typeName);
        if (!type) {
            ctx.Error("unknown task type '" + typeName + "'");
            ok = false;
            continue;
        }
        std::unique_ptr<dialogue::ActionTask> task = type->createTask();
        if (auto agent = entry.find("agent"); agent != entry.end()) {
            dialogue::BBParameter<Ref<Object>> parameter;
            if (FieldCodec<dialogue::BBParameter<Ref<Object>>>::Read(*agent, parameter, ctx)) {
                task->SetAgentParameter(std::move(parameter));
            } else {
                ok = false;
            }
        }
        if (auto params = entry.find("parameters"); params != entry.end()) {
            if (!ReadFields(*params, task->TypeSelf(), *type, ctx)) ok = false;
        }
        out.Add(std::move(task));
    }
    ctx.place = outer;
    return ok;
}

bool FieldCodec<dialogue::TaskList>::Write(const dialogue::TaskList& value, Json& out, WriteContext& ctx) {
    out = Json::array();
    const std::string outer = ctx.place;
    bool ok = true;
    for (std::size_t i = 0; i < value.size(); ++i) {
        dialogue::ActionTask& task = value[i];
        ctx.place = (outer.empty() ? "" : outer + " ") + "task " + std::to_string(i);
        Json entry = Json::object();
        entry["type"] = task.GetType().name;
        if (const auto& agent = task.agentParameter()) {
            // The call stands before "&& ok" so that an earlier failure doesn't skip writing the
            // rest.
            ok = FieldCodec<dialogue::BBParameter<Ref<Object>>>::Write(*agent, entry["agent"], ctx) && ok;
        }
        ok = WriteFields(entry["parameters"], task.TypeSelf(), task.GetType(), ctx) && ok;
        out.push_back(std::move(entry));
    }
    ctx.place = outer;
    return ok;
}

void FieldCodec<dialogue::TaskList>::Visit(const dialogue::TaskList& value, FieldVisitor& visitor) {
    for (std::size_t i = 0; i < value.size(); ++i) {
        dialogue::ActionTask& task = value[i];
        VisitAt(visitor, "task " + std::to_string(i), [&] {
            if (const auto& agent = task.agentParameter()) {
                VisitAt(visitor, "agent",
                        [&] { FieldCodec<dialogue::BBParameter<Ref<Object>>>::Visit(*agent, visitor); });
            }
            VisitFields(task.TypeSelf(), task.GetType(), visitor);
        });
    }
}

}  // namespace engine
