/*
 * Links the frames of nested coroutines into one chain and records what a suspended routine waits
 * for. Each promise points to the chain's shared RoutineTask: awaiting a nested routine moves
 * task->leaf down to it, and its end moves leaf back up. The wait awaiters only fill in
 * task->wait; the scheduler tests it later and resumes leaf.
 */
#include "engine/core/Routine.h"

#include <exception>
#include <string>

#include "engine/core/Logger.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/TimeState.h"

namespace engine {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    RoutineTask* task = p.task;
    // A stopped routine's parent stays where it is: the chain is over.
    if (p.continuation && task && !task->faulted && !task->dead) {
        task->leaf = p.continuation;
        return p.continuation;
    }
    // Only marks the end; RoutineScheduler::Resume sees the flag once control returns and does the
    // bookkeeping in Kill.
    if (task) task->dead = true;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() const noexcept {
    std::string what = "unknown exception";
    try {
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    // Final suspension follows and sees this flag, so an exception in a nested routine ends the
    // whole chain and is not rethrown in the parent.
    if (task) task->faulted = true;
    Logger::Instance().Write(LogType::Exception, "routine stopped by exception: " + what);
}

std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle parent) noexcept {
    RoutineTask* task = parent.promise().task;
    child.promise().task = task;
    // Set before the child runs: if it ends without suspending, its FinalAwaiter already needs the
    // task and the way back.
    child.promise().continuation = parent;
    if (task) task->leaf = child;
    return child;
}

bool RoutineHandle::IsRunning() const { return scheduler_ && scheduler_->IsRunning(id_); }

bool RoutineHandle::Awaiter::await_ready() const noexcept { return !scheduler || !scheduler->IsRunning(id); }

void RoutineHandle::Awaiter::await_suspend(Routine::Handle h) const noexcept {
    RoutineWait w{RoutineWait::Kind::Routine};
    w.routine = id;
    detail::SetWait(h, std::move(w));
}

namespace detail {
void SetWait(Routine::Handle h, RoutineWait wait) {
    RoutineTask* task = h.promise().task;
    if (!task) return;
    const TimeState& t = task->scheduler->time();
    // Stamped here for every kind of wait, so callers fill in only the fields of their own kind.
    wait.frame = t.frameCount;
    wait.fixedStep = t.fixedStepCount;
    task->wait = std::move(wait);
}

RoutineTask* TaskOf(Routine::Handle h) { return h.promise().task; }
}  // namespace detail

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    RoutineTask* task = detail::TaskOf(h);
    if (!task) return;
    RoutineWait w{RoutineWait::Kind::Seconds};
    // Counts from frameTime, not time, which holds the fixed time inside a fixed step. At
    // frameTime 2.0 a wait of 0.1f gives until = 2.1.
    w.until = task->scheduler->time().frameTime + TimeState::Seconds(seconds);
    detail::SetWait(h, std::move(w));
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    RoutineTask* task = detail::TaskOf(h);
    if (!task) return;
    RoutineWait w{RoutineWait::Kind::RealSeconds};
    w.until = task->scheduler->time().realtimeSinceStartup + TimeState::Seconds(seconds);
    detail::SetWait(h, std::move(w));
}

void ConditionWait::Awaiter::await_suspend(Routine::Handle h) const {
    RoutineWait w{RoutineWait::Kind::Until};
    w.condition = condition;
    detail::SetWait(h, w);
}

}  // namespace engine
