/*
 * Runs each routine at once up to its first wait, then tests the waits of all live tasks at three
 * points of the frame and resumes those that are ready. Ending is done in two stages: Kill takes a
 * task out of the lookup maps, and Compact later destroys its coroutine frames. depth_ counts the
 * resumes and passes in progress; Compact is called only when it is 0, so no frame is destroyed
 * while it executes and tasks_ does not shrink under a loop.
 */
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
    // Ids start at 1, so 0 can mean no routine, as in the handle returned for an empty one.
    task->id = ++lastId_;
    task->scheduler = this;
    task->owner = &owner;
    task->ownerToken = owner.lifeToken();
    task->root = std::move(routine);
    // Must precede Resume, since the awaiters find the task through the promise. The task is on
    // the heap, so this pointer survives growth of tasks_.
    task->root.h_.promise().task = task.get();
    task->leaf = task->root.h_;
    RoutineTask& t = *task;
    tasks_.push_back(std::move(task));
    live_[t.id] = &t;
    byOwner_[&owner].push_back(&t);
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
    // Either the chain has just ended or it was stopped while running; in the latter case Kill has
    // already done its work and returns early.
    if (task.dead) Kill(task);
}

void RoutineScheduler::Kill(RoutineTask& task) {
    task.dead = true;
    // The erase lets the rest run once per task, so routineCount_ and deadInList_ are not adjusted
    // twice.
    if (live_.erase(task.id) == 0) return;
    killed_.push_back(&task);
    ++deadInList_;
    // The owner may be gone: its address is only a key here.
    if (auto it = byOwner_.find(task.owner); it != byOwner_.end()) {
        std::vector<RoutineTask*>& list = it->second;
        if (auto at = std::find(list.begin(), list.end(), &task); at != list.end()) {
            *at = list.back();
            list.pop_back();
        }
        if (list.empty()) byOwner_.erase(it);
    }
    if (!task.ownerToken.expired() && task.owner) --task.owner->routineCount_;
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
    auto it = byOwner_.find(&owner);
    if (it != byOwner_.end()) {
        // Taken out of the map first, because Kill edits the owner's list and would disturb this
        // loop.
        const std::vector<RoutineTask*> list = std::move(it->second);
        byOwner_.erase(it);
        for (RoutineTask* t : list) Kill(*t);
    }
    if (depth_ == 0) Compact();
}

bool RoutineScheduler::IsRunning(std::uint64_t id) const { return live_.contains(id); }

template <class Pred>
void RoutineScheduler::ResumeWhere(Pred ready) {
    ++depth_;
    // Routines started during the pass land beyond n and are left for a later one. Indexing is
    // needed because such a start may reallocate tasks_.
    const std::size_t n = tasks_.size();
    for (std::size_t i = 0; i < n; ++i) {
        RoutineTask& t = *tasks_[i];
        if (t.dead || t.running) continue;
        if (t.ownerToken.expired()) {
            Kill(t);
            continue;
        }
        // A condition may stop this very routine; Resume then finds it dead and does nothing.
        if (ready(t.wait)) Resume(t);
    }
    --depth_;
    if (depth_ == 0) Compact(true);  // the pass walked the whole list anyway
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
            // The slack absorbs rounding in summed times: ten steps of 0.1 add up to slightly
            // under 1.0 but still end a wait until 1.0.
            case RoutineWait::Kind::Seconds: return t.frameTime >= w.until - 1e-9;
            case RoutineWait::Kind::RealSeconds: return t.realtimeSinceStartup >= w.until - 1e-9;
            case RoutineWait::Kind::Until: return w.condition();
            // A waiter later in the list than the routine it waits for can resume in the same
            // pass; an earlier one resumes in the next.
            case RoutineWait::Kind::Routine: return !IsRunning(w.routine);
            default: return false;
        }
    });
}

void RoutineScheduler::ResumeAtEndOfFrame() {
    ResumeWhere([](const RoutineWait& w) { return w.kind == RoutineWait::Kind::EndOfFrame; });
}

void RoutineScheduler::Compact(bool always) {
    // Frames are destroyed while depth_ is up: destructors of routine locals may start or stop routines,
    // which then only add to the lists.
    while (!killed_.empty()) {
        std::vector<RoutineTask*> batch;
        batch.swap(killed_);
        ++depth_;
        for (RoutineTask* t : batch) {
            t->leaf = {};
            // Destroys the root frame, and with it the nested Routine objects it holds and their
            // frames.
            t->root = Routine();
        }
        --depth_;
    }
    // With 100 tasks, 49 dead ones stay (98 < 100) and 50 are removed, which spreads the cost of
    // the sweep over many stops.
    if (deadInList_ == 0 || (!always && deadInList_ * 2 < tasks_.size())) return;
    std::erase_if(tasks_, [](const std::unique_ptr<RoutineTask>& t) { return t->dead; });
    deadInList_ = 0;
}

void RoutineScheduler::Clear() {
    for (auto& t : tasks_) Kill(*t);
    ++depth_;
    std::vector<std::unique_ptr<RoutineTask>> all = std::move(tasks_);
    tasks_.clear();
    // These pointers would dangle once the tasks are destroyed below.
    killed_.clear();
    all.clear();
    --depth_;
    live_.clear();
    byOwner_.clear();
    deadInList_ = 0;
}

}  // namespace engine
