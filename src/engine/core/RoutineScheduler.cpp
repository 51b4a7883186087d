#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Logger.h"
#include "engine/core/TimeState.h"

namespace engine {

RoutineScheduler::~RoutineScheduler() { Clear(); }

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    if (!routine.h_) return {};
    auto task = std::make_unique<RoutineTask>();
    task->id = ++lastId_;
    task->scheduler = this;
    task->owner = &owner;
    task->ownerToken = owner.lifeToken();
    task->root = std::move(routine);
    task->root.h_.promise().task = task.get();
    task->leaf = task->root.h_;
    RoutineTask& t = *task;
    tasks_.push_back(std::move(task));
    live_[t.id] = &t;
    ++owner.routineCount_;
    RoutineHandle handle(this, t.id);
    Resume(t);  // runs at once up to its first wait
    if (depth_ == 0) Compact();
    return handle;
}

void RoutineScheduler::Resume(RoutineTask& task) {
    if (task.dead) return;
    task.wait = {};
    task.running = true;
    ++depth_;
    task.leaf.resume();
    --depth_;
    task.running = false;
    if (task.dead) Kill(task);
}

void RoutineScheduler::Kill(RoutineTask& task) {
    task.dead = true;
    if (live_.erase(task.id) > 0 && !task.ownerToken.expired() && task.owner) {
        --task.owner->routineCount_;
    }
}

void RoutineScheduler::Stop(std::uint64_t id) {
    auto it = live_.find(id);
    if (it == live_.end()) return;
    // A routine stopping itself ends at its next wait; its frame is freed once it has suspended.
    Kill(*it->second);
    if (depth_ == 0) Compact();
}

void RoutineScheduler::StopAll(const Component& owner) {
    if (owner.routineCount_ == 0) return;
    for (auto& t : tasks_) {
        if (!t->dead && t->owner == &owner) Kill(*t);
    }
    if (depth_ == 0) Compact();
}

bool RoutineScheduler::IsRunning(std::uint64_t id) const { return live_.contains(id); }

template <class Pred>
void RoutineScheduler::ResumeWhere(Pred ready) {
    ++depth_;
    const std::size_t n = tasks_.size();
    for (std::size_t i = 0; i < n; ++i) {
        RoutineTask& t = *tasks_[i];
        if (t.dead || t.running) continue;
        if (t.ownerToken.expired()) {
            Kill(t);
            continue;
        }
        if (ready(t.wait)) Resume(t);
    }
    --depth_;
    if (depth_ == 0) Compact();
}

void RoutineScheduler::ResumeAfterFixedStep() {
    const std::uint64_t step = time_.fixedStepCount;
    ResumeWhere([step](const RoutineWait& w) {
        return w.kind == RoutineWait::Kind::FixedStep && w.fixedStep < step;
    });
}

void RoutineScheduler::ResumeAfterUpdate() {
    const TimeState& t = time_;
    ResumeWhere([this, &t](const RoutineWait& w) {
        if (w.frame >= t.frameCount) return false;  // waits begun this frame resume next frame at the earliest
        switch (w.kind) {
            case RoutineWait::Kind::NextFrame: return true;
            case RoutineWait::Kind::Seconds: return t.frameTime >= w.until - 1e-9;
            case RoutineWait::Kind::RealSeconds: return t.realtimeSinceStartup >= w.until - 1e-9;
            case RoutineWait::Kind::Until: return w.condition();
            case RoutineWait::Kind::Routine: return !IsRunning(w.routine);
            default: return false;
        }
    });
}

void RoutineScheduler::ResumeAtEndOfFrame() {
    ResumeWhere([](const RoutineWait& w) { return w.kind == RoutineWait::Kind::EndOfFrame; });
}

void RoutineScheduler::Compact() {
    if (std::none_of(tasks_.begin(), tasks_.end(), [](const auto& t) { return t->dead; })) return;
    std::vector<std::unique_ptr<RoutineTask>> dead;
    auto keep = std::stable_partition(tasks_.begin(), tasks_.end(), [](const auto& t) { return !t->dead; });
    std::move(keep, tasks_.end(), std::back_inserter(dead));
    tasks_.erase(keep, tasks_.end());
    // Frames are destroyed after the task list is consistent: destructors of routine locals may start
    // or stop routines.
    ++depth_;
    dead.clear();
    --depth_;
}

void RoutineScheduler::Clear() {
    for (auto& t : tasks_) Kill(*t);
    ++depth_;
    std::vector<std::unique_ptr<RoutineTask>> all = std::move(tasks_);
    tasks_.clear();
    all.clear();
    --depth_;
    live_.clear();
}

}  // namespace engine
