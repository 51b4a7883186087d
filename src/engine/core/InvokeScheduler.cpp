/*
 * Holds pending calls in a list and, once a frame, runs those whose time has come. Cancelling only
 * marks an entry; RunDue erases marked ones after its loop, so a called method may cancel calls
 * without shifting the list being walked. The life token tells whether a component still exists
 * before it is used.
 */
#include "engine/core/InvokeScheduler.h"

#include "engine/core/Component.h"
#include "engine/core/Logger.h"
#include "engine/core/TimeState.h"

namespace engine {

void InvokeScheduler::Schedule(Component& target, std::string_view method, float delay, float repeat) {
    // A zero or negative delay is due at once, but the frame test in RunDue still holds the call
    // back until a later frame.
    const double due = time_.frameTime + (delay > 0 ? TimeState::Seconds(delay) : 0.0);
    calls_.push_back(
        {&target, target.lifeToken(), std::string(method), due, repeat, time_.frameCount, false});
}

void InvokeScheduler::Cancel(const Component& target) {
    for (auto& c : calls_) {
        if (c.target == &target) c.cancelled = true;
    }
}

void InvokeScheduler::Cancel(const Component& target, std::string_view method) {
    for (auto& c : calls_) {
        if (c.target == &target && c.method == method) c.cancelled = true;
    }
}

bool InvokeScheduler::IsPending(const Component& target, std::string_view method) const {
    for (const auto& c : calls_) {
        // An empty method name matches any call pending on the component.
        if (!c.cancelled && c.target == &target && !c.token.expired() && (method.empty() || c.method == method))
            return true;
    }
    return false;
}

void InvokeScheduler::RunDue() {
    // Calls scheduled during this pass (including repeats) wait for a later frame.
    const std::size_t n = calls_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Call& c = calls_[i];
        if (c.cancelled || c.token.expired()) {
            c.cancelled = true;
            continue;
        }
        // The frame test stops a call from running in the frame that scheduled it or last ran it.
        // The small tolerance absorbs rounding in the summed times.
        if (c.frame >= time_.frameCount || time_.frameTime < c.due - 1e-9) continue;
        // Copied because the called method may schedule more calls, and growing the vector would
        // leave c dangling. For the same reason the entry is reached by index after the call.
        Component* target = c.target;
        std::string method = c.method;
        if (c.repeat >= 0) {
            // The next time counts from the due time, not from now, so repeats do not drift: due
            // at 1.0, run at 1.02, repeating every 0.5, it is next due at 1.5. The entry is
            // updated before the call, so a method that cancels itself is not overridden.
            c.due += c.repeat > 0 ? TimeState::Seconds(c.repeat) : 0.0;
            c.frame = time_.frameCount;
        } else {
            c.cancelled = true;
        }
        if (!target->CallMethod(method)) {
            Logger::Instance().Write(LogType::Error, "Trying to Invoke method: " + target->GetType().name + "." +
                                                         method + " couldn't be called.");
            calls_[i].cancelled = true;
        }
    }
    std::erase_if(calls_, [](const Call& c) { return c.cancelled; });
}

}  // namespace engine
