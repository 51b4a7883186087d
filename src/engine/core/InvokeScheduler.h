/*
 * Stores calls to component methods by name until RunDue, which is meant to be called once a
 * frame, finds them due. It keeps a reference to the clock, so the TimeState must outlive it.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class TimeState;

// Delayed and repeating calls of methods by name, run after the frame's routines.
class InvokeScheduler {
public:
    explicit InvokeScheduler(const TimeState& time) : time_(time) {}

    void Schedule(Component& target, std::string_view method, float delay, float repeat);
    void Cancel(const Component& target);
    void Cancel(const Component& target, std::string_view method);
    bool IsPending(const Component& target, std::string_view method) const;
    void RunDue();
    void Clear() { calls_.clear(); }

private:
    struct Call {
        Component* target;
        // Expires with the component. The raw pointer above may be compared at any time but
        // followed only while this is alive.
        std::weak_ptr<const char> token;
        std::string method;
        double due;
        float repeat;  // < 0: once
        // The frame in which the call was scheduled or last ran; it runs only in a later one.
        std::uint64_t frame;
        bool cancelled;
    };
    const TimeState& time_;
    std::vector<Call> calls_;
};

}  // namespace engine
