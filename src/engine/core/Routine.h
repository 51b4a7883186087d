#pragma once

#include <concepts>
#include <coroutine>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

namespace engine {

class RoutineScheduler;
struct RoutineTask;

class Routine;

namespace detail {
// A co_await operand made in place that GCC 12 handles: trivially destructible, or a Routine. That
// compiler runs the clean-ups of aggregates and lambda closures built inside a co_await expression
// twice (once more when a suspended frame is destroyed, and in some shapes on every run), so an
// operand with members to destroy would be freed twice. Named values (lvalues) are always safe.
template <class A>
concept SafeAwaitOperand = std::is_lvalue_reference_v<A> ||
                           std::is_trivially_destructible_v<std::remove_cvref_t<A>> ||
                           std::same_as<std::remove_cvref_t<A>, Routine>;
}  // namespace detail

// A routine that runs across frames: a coroutine returning Routine, started with
// Component::StartCoroutine. Inside, co_await one of the waits below, another Routine (runs it
// nested, resuming when it ends) or a RoutineHandle (resumes when that routine ends).
// Every awaiter below is trivially destructible and keeps only pointers or plain values; what a wait
// refers to lives in the routine's frame. Under GCC 12 a lambda whose captures need destroying must
// not be written inside a co_await expression at all (not even as an argument of a nested routine):
// name it first, or capture by reference what the frame holds anyway.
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
        /// Passes every co_await operand on unchanged, refusing at compile time those GCC 12 may
        /// destroy twice (see detail::SafeAwaitOperand).
        template <class A>
        A&& await_transform(A&& operand) const noexcept {
            static_assert(detail::SafeAwaitOperand<A>,
                          "a co_await operand made in place must be trivially destructible (GCC 12 may "
                          "destroy it twice): keep its state in a named local of the routine");
            return std::forward<A>(operand);
        }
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

// A condition a routine waits on: the address of a callable that lives in the routine's frame and
// the function that calls it. Trivially copyable; it owns nothing.
class RoutineCondition {
public:
    RoutineCondition() = default;
    /// The condition `callable()` (or its negation); `callable` must outlive every call.
    template <class F>
    static RoutineCondition Of(const F& callable, bool negate) {
        RoutineCondition c;
        c.callable_ = std::addressof(callable);
        c.call_ = [](const void* f) { return static_cast<bool>((*static_cast<const F*>(f))()); };
        c.negate_ = negate;
        return c;
    }
    /// True when a callable is set.
    explicit operator bool() const { return call_ != nullptr; }
    /// Calls the callable; an empty condition holds.
    bool operator()() const { return !call_ || call_(callable_) != negate_; }

private:
    const void* callable_ = nullptr;
    bool (*call_)(const void*) = nullptr;
    bool negate_ = false;
};

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { None, NextFrame, Seconds, RealSeconds, EndOfFrame, FixedStep, Until, Routine };
    RoutineWait(Kind k = Kind::None) : kind(k) {}  // NOLINT: implicit from a kind
    Kind kind;
    std::uint64_t frame = 0;      // frame the wait began in
    std::uint64_t fixedStep = 0;  // fixed step count when the wait began
    double until = 0.0;           // time to resume at (game or real seconds)
    std::uint64_t routine = 0;    // routine waited on
    RoutineCondition condition;   // for Until
};

namespace detail {
void SetWait(Routine::Handle h, RoutineWait wait);

// A callable a wait may refer to: a named one (an lvalue, which lives on in the routine's frame) or
// one made in place with nothing to destroy (a lambda capturing references, pointers or plain values),
// which lives until the end of the co_await expression.
template <class F>
concept WaitCondition =
    std::is_object_v<std::remove_reference_t<F>> &&
    (std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>>) &&
    requires(const std::remove_reference_t<F>& f) {
        { f() } -> std::convertible_to<bool>;
    };
}  // namespace detail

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

// Resumes once the condition holds, checked after each frame's Update. Awaited in place only
// (co_await WaitUntil(...)): it refers to its callable, which is not copied, so the callable is either
// named (auto ready = [figure] {...}; co_await WaitUntil(ready);) or made in place with nothing to
// destroy (co_await WaitUntil([this, &count] {...});).
class ConditionWait {
public:
    struct Awaiter : WaitBase {
        RoutineCondition condition;
        void await_suspend(Routine::Handle h) const;
    };
    ConditionWait(const ConditionWait&) = delete;
    ConditionWait& operator=(const ConditionWait&) = delete;
    /// The awaiter of `co_await WaitUntil(...)` / `co_await WaitWhile(...)`.
    Awaiter operator co_await() && noexcept { return {{}, condition_}; }

protected:
    explicit ConditionWait(RoutineCondition c) : condition_(c) {}

private:
    RoutineCondition condition_;
};

struct WaitUntil : ConditionWait {
    /// Waits until `condition()` is true.
    template <class F>
        requires detail::WaitCondition<F>
    explicit WaitUntil(F&& condition) : ConditionWait(RoutineCondition::Of(condition, false)) {}
};

struct WaitWhile : ConditionWait {
    /// Waits while `condition()` is true.
    template <class F>
        requires detail::WaitCondition<F>
    explicit WaitWhile(F&& condition) : ConditionWait(RoutineCondition::Of(condition, true)) {}
};

}  // namespace engine
