#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

class RoutineScheduler;
struct RoutineTask;

// A routine that runs across frames: a coroutine returning Routine, started with
// Component::StartCoroutine. Inside, co_await one of the waits below, another Routine (runs it
// nested, resuming when it ends) or a RoutineHandle (resumes when that routine ends).
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineTask* task = nullptr;
        std::coroutine_handle<> continuation;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() const noexcept;
    };

    struct NestedAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const noexcept {}
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    explicit operator bool() const { return static_cast<bool>(h_); }
    NestedAwaiter operator co_await() && noexcept { return {h_}; }

private:
    friend class RoutineScheduler;
    explicit Routine(Handle h) : h_(h) {}
    void Reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

// Names a started routine; stays valid (and reports not running) after the routine ends.
class RoutineHandle {
public:
    RoutineHandle() = default;
    RoutineHandle(RoutineScheduler* s, std::uint64_t id) : scheduler_(s), id_(id) {}
    bool IsRunning() const;
    std::uint64_t id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }

    struct Awaiter {
        RoutineScheduler* scheduler;
        std::uint64_t id;
        bool await_ready() const noexcept;
        void await_suspend(Routine::Handle h) const noexcept;
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() const noexcept { return {scheduler_, id_}; }

private:
    RoutineScheduler* scheduler_ = nullptr;
    std::uint64_t id_ = 0;
};

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { None, NextFrame, Seconds, RealSeconds, EndOfFrame, FixedStep, Until, Routine };
    RoutineWait(Kind k = Kind::None) : kind(k) {}  // NOLINT: implicit from a kind
    Kind kind;
    std::uint64_t frame = 0;       // frame the wait began in
    std::uint64_t fixedStep = 0;   // fixed step count when the wait began
    double until = 0.0;            // time to resume at (game or real seconds)
    std::uint64_t routine = 0;     // routine waited on
    std::function<bool()> condition;
};

namespace detail {
void SetWait(Routine::Handle h, RoutineWait wait);
}

// The waits. Each resumes at the earliest in the next frame, except WaitForEndOfFrame (this frame,
// after rendering) and WaitForFixedUpdate (after the next fixed step).
struct WaitBase {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};
struct NextFrame : WaitBase {
    void await_suspend(Routine::Handle h) const { detail::SetWait(h, {RoutineWait::Kind::NextFrame}); }
};
struct WaitForSeconds : WaitBase {
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
    void await_suspend(Routine::Handle h) const;
};
struct WaitForSecondsRealtime : WaitBase {
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    float seconds;
    void await_suspend(Routine::Handle h) const;
};
struct WaitForEndOfFrame : WaitBase {
    void await_suspend(Routine::Handle h) const { detail::SetWait(h, {RoutineWait::Kind::EndOfFrame}); }
};
struct WaitForFixedUpdate : WaitBase {
    void await_suspend(Routine::Handle h) const { detail::SetWait(h, {RoutineWait::Kind::FixedStep}); }
};
struct WaitUntil : WaitBase {
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    std::function<bool()> condition;
    void await_suspend(Routine::Handle h) const;
};
struct WaitWhile : WaitBase {
    explicit WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
    std::function<bool()> condition;
    void await_suspend(Routine::Handle h) const;
};

}  // namespace engine
