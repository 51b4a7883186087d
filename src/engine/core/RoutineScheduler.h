#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class Component;
class TimeState;

// A started routine: its coroutine chain, owner and current wait.
struct RoutineTask {
    std::uint64_t id = 0;
    RoutineScheduler* scheduler = nullptr;
    Routine root;
    std::coroutine_handle<> leaf;  // innermost running coroutine of the chain
    Component* owner = nullptr;
    std::weak_ptr<const char> ownerToken;
    RoutineWait wait;
    bool running = false;
    bool dead = false;     // finished, faulted or stopped; never resumed again
    bool faulted = false;
};

// Runs routines at the points of the frame the engine contract gives.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const TimeState& time) : time_(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(std::uint64_t id);
    void StopAll(const Component& owner);
    bool IsRunning(std::uint64_t id) const;
    std::size_t liveCount() const { return live_.size(); }

    // Frame points.
    void ResumeAfterFixedStep();
    void ResumeAfterUpdate();
    void ResumeAtEndOfFrame();
    // Stops every routine (engine shutdown).
    void Clear();

    const TimeState& time() const { return time_; }

private:
    template <class Pred>
    void ResumeWhere(Pred ready);
    void Resume(RoutineTask& task);
    void Kill(RoutineTask& task);
    // Frees the frames of killed routines (when none runs) and, once they are a good share of the list
    // or `always`, takes their tasks out of it: each call costs what it frees, not the whole list.
    void Compact(bool always = false);

    const TimeState& time_;
    std::vector<std::unique_ptr<RoutineTask>> tasks_;  // in start order; killed ones until compaction
    std::unordered_map<std::uint64_t, RoutineTask*> live_;
    // Live routines by owner, so stopping one component's routines does not walk every routine.
    std::unordered_map<const Component*, std::vector<RoutineTask*>> byOwner_;
    std::vector<RoutineTask*> killed_;  // killed, frame not freed yet
    std::size_t deadInList_ = 0;        // killed tasks still in tasks_
    std::uint64_t lastId_ = 0;
    int depth_ = 0;
};

}  // namespace engine
