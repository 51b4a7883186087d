/*
 * Runs a state machine over animation clips, with at most one crossfade at a time. Update advances
 * the playing track and the one fading out, ends a finished fade, tests transitions and writes the
 * blended pose; clip events and behaviour updates follow. Play and CrossFade go through the same
 * Enter as transitions do and write the pose at once. Prepare has to come before code that indexes
 * the controller, since it binds it and keeps values_ parallel to its parameters.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Logger.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"

namespace engine {

RV_REGISTER_TYPE(Animator)

void Animator::Describe(TypeBuilder<Animator>& b) {
    b.Field("controller", &Animator::controller)
        .Field("speed", &Animator::speed)
        .Field("unscaledTime", &Animator::unscaledTime);
}

void Animator::Warn(const std::string& message) {
    const std::string line = "Animator on '" + gameObject().Path() + "': " + message;
    // Each distinct line is logged once per animator, so a call repeated every frame does not
    // flood the log.
    if (warned_.insert(line).second) Logger::Instance().Write(LogType::Warning, line);
}

bool Animator::Prepare() {
    // Values and tracks hold indices into the old controller, so a swap drops them all. The state
    // that was playing gets no exit call.
    if (controller != bound_) {
        bound_ = controller;
        values_.clear();
        current_ = Track{};
        previous_ = Track{};
        inTransition_ = false;
    }
    if (!bound_) return false;
    // Parameters added to the controller since are taken in with their defaults.
    const auto& params = bound_->parameters();
    // Only the missing tail is appended: values already set stay, and index i goes on belonging to
    // parameter i.
    while (values_.size() < params.size()) {
        const AnimatorParameter& p = params[values_.size()];
        values_.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
    }
    // False here still leaves bound_ and values_ ready, so parameters can be set on a controller
    // that has no states.
    return !bound_->states().empty();
}

// Null, after a warning, when there is no controller, the name is unknown or the type differs;
// setters then do nothing and getters give false or zero. The pointer goes into values_, so use it
// before anything can grow or clear that.
Animator::Value* Animator::Parameter(std::string_view name, AnimatorParameterType type) {
    Prepare();
    if (!bound_) {
        Warn("no controller");
        return nullptr;
    }
    const int index = bound_->FindParameter(name);
    if (index < 0) {
        Warn("no parameter '" + std::string(name) + "'");
        return nullptr;
    }
    const AnimatorParameterType actual = bound_->parameters()[static_cast<std::size_t>(index)].type;
    if (actual != type) {
        Warn("parameter '" + std::string(name) + "' is a " + AnimatorParameterTypeName(actual) + ", not a " +
             AnimatorParameterTypeName(type));
        return nullptr;
    }
    return &values_[static_cast<std::size_t>(index)];
}

void Animator::SetTrigger(std::string_view name) {
    // Stays set until a transition that tests it is taken, ResetTrigger clears it or the
    // controller changes; setting it twice counts once.
    if (Value* v = Parameter(name, AnimatorParameterType::Trigger)) v->b = true;
}

void Animator::ResetTrigger(std::string_view name) {
    if (Value* v = Parameter(name, AnimatorParameterType::Trigger)) v->b = false;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (Value* v = Parameter(name, AnimatorParameterType::Bool)) v->b = value;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (Value* v = Parameter(name, AnimatorParameterType::Int)) v->i = value;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (Value* v = Parameter(name, AnimatorParameterType::Float)) v->f = value;
}

bool Animator::GetBool(std::string_view name) {
    const Value* v = Parameter(name, AnimatorParameterType::Bool);
    return v && v->b;
}

int Animator::GetInteger(std::string_view name) {
    const Value* v = Parameter(name, AnimatorParameterType::Int);
    return v ? v->i : 0;
}

float Animator::GetFloat(std::string_view name) {
    const Value* v = Parameter(name, AnimatorParameterType::Float);
    return v ? v->f : 0.0f;
}

double Animator::StateLength(int state) const {
    const AnimatorState& s = bound_->states()[static_cast<std::size_t>(state)];
    // A state without a clip counts as one second long, so exit times work there too.
    return s.clip ? s.clip->length() : 1.0;
}

bool Animator::StateLoops(int state) const {
    const AnimatorState& s = bound_->states()[static_cast<std::size_t>(state)];
    return s.clip && Loops(s.clip->wrapMode());
}

AnimatorStateInfo Animator::Info(const Track& track) const {
    AnimatorStateInfo info;
    if (!bound_ || track.state < 0) return info;
    const AnimatorState& s = bound_->states()[static_cast<std::size_t>(track.state)];
    const double len = StateLength(track.state);
    info.name = s.name;
    info.length = static_cast<float>(len);
    // A state of zero length counts as played through, hence 1.
    info.normalizedTime = static_cast<float>(len > 0.0 ? track.time / len : 1.0);
    info.speed = s.speed * speed;
    info.loop = StateLoops(track.state);
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo() const {
    // Being const, this cannot bind the controller. Before the first state is entered, or after a
    // swap, it describes the controller's default state at time 0 instead.
    if (controller == bound_ && current_.state >= 0) return Info(current_);
    AnimatorStateInfo info;
    if (!controller || controller->defaultState() < 0) return info;
    const AnimatorState& s = controller->states()[static_cast<std::size_t>(controller->defaultState())];
    info.name = s.name;
    info.length = s.clip ? s.clip->length() : 1.0f;
    info.normalizedTime = 0.0f;
    info.speed = s.speed * speed;
    info.loop = s.clip && Loops(s.clip->wrapMode());
    return info;
}

// Takes ownership and returns a plain pointer for the caller's use. The state name is not checked
// here; a behaviour whose name matches no state is simply not called.
AnimatorStateBehaviour* Animator::AddBehaviour(std::string_view stateName,
                                               std::unique_ptr<AnimatorStateBehaviour> b) {
    if (!b) return nullptr;
    AnimatorStateBehaviour* raw = b.get();
    behaviours_.push_back({std::string(stateName), std::move(b)});
    return raw;
}

void Animator::Notify(int state, Phase phase, const AnimatorStateInfo& info) {
    if (state < 0 || behaviours_.empty()) return;
    // Behaviours may add behaviours or change state: index anew each time.
    const std::string name = info.name;
    for (std::size_t i = 0; i < behaviours_.size(); ++i) {
        if (behaviours_[i].state != name) continue;
        // Refers to the object the unique_ptr owns, not to the vector element, so it stays valid
        // if the call makes behaviours_ grow.
        AnimatorStateBehaviour& b = *behaviours_[i].behaviour;
        switch (phase) {
            case Phase::Enter:
                b.OnStateEnter(*this, info);
                break;
            case Phase::Update:
                b.OnStateUpdate(*this, info);
                break;
            case Phase::Exit:
                b.OnStateExit(*this, info);
                break;
        }
    }
}

void Animator::Enter(int state, float normalizedTime, float fadeSeconds) {
    // A fade still running is cut short: its old state gets its exit now, and the new fade starts
    // from the state that was current.
    if (inTransition_) FinishTransition();
    const int from = current_.state;
    // Taken before current_ is moved or reset, for the exit call at the end.
    const AnimatorStateInfo fromInfo = Info(current_);
    const bool fade = from >= 0 && fadeSeconds > 0.0f;
    previous_ = fade ? std::move(current_) : Track{};
    current_ = Track{};
    current_.state = state;
    // Given in passes, kept in seconds: 0.5 of a 2 second clip starts at 1.
    current_.time = normalizedTime * StateLength(state);
    current_.prevTime = current_.time;
    const AnimatorState& s = bound_->states()[static_cast<std::size_t>(state)];
    if (s.clip) current_.binding = ClipBinding(s.clip, gameObject());
    inTransition_ = fade;
    fadeSeconds_ = fade ? fadeSeconds : 0.0;
    fadeElapsed_ = 0.0;
    Notify(state, Phase::Enter, Info(current_));
    // With a fade the exit call waits for FinishTransition; without one it follows the new state's
    // enter call.
    if (from >= 0 && !fade) Notify(from, Phase::Exit, fromInfo);
}

void Animator::FinishTransition() {
    if (!inTransition_) return;
    inTransition_ = false;
    const AnimatorStateInfo info = Info(previous_);
    const int state = previous_.state;
    // Flag and track are reset before the call, so a behaviour that changes state in OnStateExit
    // finds no fade running.
    previous_ = Track{};
    Notify(state, Phase::Exit, info);
}

// The exit time, if there is one, must be reached and each condition must hold, so a transition
// with neither is ready at once. Needs a current state; route.parameters[c] is the parameter index
// of condition c.
bool Animator::Ready(std::size_t index) const {
    const AnimatorTransition& t = bound_->transitions()[index];
    const AnimatorController::Route& route = bound_->routes()[index];
    if (t.hasExitTime) {
        const double len = StateLength(current_.state);
        const double before = len > 0.0 ? current_.prevTime / len : 1.0;
        const double now = len > 0.0 ? current_.time / len : 1.0;
        // In a looping state an exit time below 1 is a point in each pass, and only the update
        // crossing it counts. With 0.75, going from 1.7 to 1.8 floors 0.95 and 1.05 to 0 and 1, so
        // it is reached; from 1.8 to 1.9 it is not. Otherwise it stays reached once the time is
        // there.
        const bool reached = StateLoops(current_.state) && t.exitTime < 1.0f
                                 ? std::floor(now - t.exitTime) > std::floor(before - t.exitTime)
                                 : now >= t.exitTime;
        if (!reached) return false;
    }
    for (std::size_t c = 0; c < t.conditions.size(); ++c) {
        const AnimatorCondition& cond = t.conditions[c];
        const Value& v = values_[static_cast<std::size_t>(route.parameters[c])];
        const bool isFloat = bound_->parameters()[static_cast<std::size_t>(route.parameters[c])].type ==
                             AnimatorParameterType::Float;
        const double value = isFloat ? v.f : static_cast<double>(v.i);
        bool holds = false;
        switch (cond.mode) {
            case AnimatorConditionMode::If:
                holds = v.b;
                break;
            case AnimatorConditionMode::IfNot:
                holds = !v.b;
                break;
            case AnimatorConditionMode::Greater:
                holds = value > cond.threshold;
                break;
            case AnimatorConditionMode::Less:
                holds = value < cond.threshold;
                break;
            case AnimatorConditionMode::Equals:
                // The threshold is rounded to the nearest integer first, so 2.6 matches 3.
                holds = v.i == static_cast<int>(std::lround(cond.threshold));
                break;
            case AnimatorConditionMode::NotEqual:
                holds = v.i != static_cast<int>(std::lround(cond.threshold));
                break;
        }
        if (!holds) return false;
    }
    return true;
}

bool Animator::TryTransitions() {
    const auto& routes = bound_->routes();
    // Transitions from any state first, then the current state's, each in the order they were added.
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < routes.size(); ++i) {
            const AnimatorController::Route& r = routes[i];
            // A route from any state has `from` -1. One that leads to the current state is
            // skipped, or it would restart that state on each update while its conditions hold.
            if (pass == 0 ? (r.from != -1 || r.to == current_.state) : r.from != current_.state) continue;
            if (!Ready(i)) continue;
            const AnimatorTransition& t = bound_->transitions()[i];
            // Triggers are used up only by the transition taken, and before Enter, so one set
            // again by a behaviour during Enter is not lost.
            for (int p : r.parameters) {
                if (bound_->parameters()[static_cast<std::size_t>(p)].type ==
                    AnimatorParameterType::Trigger) {
                    values_[static_cast<std::size_t>(p)].b = false;
                }
            }
            Enter(r.to, 0.0f, t.duration);
            return true;
        }
    }
    return false;
}

void Animator::Advance(Track& track, double dt) {
    // The stretch from prevTime to time is what Ready tests exit times on and Update collects
    // events from. Time grows unwrapped; ApplyPose folds it for sampling.
    track.prevTime = track.time;
    if (track.state < 0) return;
    track.time += dt * bound_->states()[static_cast<std::size_t>(track.state)].speed;
}

void Animator::ApplyPose() {
    auto sample = [this](Track& track, float weight) {
        const auto& clip = track.binding.clip();
        // A state without a clip adds nothing. In a fade the other clip's values then keep their
        // full size, since the pose divides by the total weight.
        if (!clip) return;
        const double t = WrapTime(track.time, clip->length(), clip->wrapMode());
        track.binding.Evaluate(static_cast<float>(t), weight, pose_);
    };
    pose_.Clear();
    if (inTransition_ && previous_.state >= 0) {
        // A quarter of the way through a fade w is 0.25 and the old state has 0.75. The divisor is
        // above zero, as Enter starts a fade only for a positive duration.
        const float w = static_cast<float>(std::clamp(fadeElapsed_ / fadeSeconds_, 0.0, 1.0));
        sample(previous_, 1.0f - w);
        sample(current_, w);
    } else {
        sample(current_, 1.0f);
    }
    pose_.Apply();
}

bool Animator::Play(std::string_view stateName, float normalizedTime) {
    if (!Prepare()) {
        Warn(bound_ ? "no states" : "no controller");
        return false;
    }
    const int s = bound_->FindState(stateName);
    if (s < 0) {
        Warn("no state '" + std::string(stateName) + "'");
        return false;
    }
    Enter(s, normalizedTime, 0.0f);
    // Without this the objects would show the old pose until the next Update.
    ApplyPose();
    return true;
}

bool Animator::CrossFade(std::string_view stateName, float seconds) {
    if (!Prepare()) {
        Warn(bound_ ? "no states" : "no controller");
        return false;
    }
    const int s = bound_->FindState(stateName);
    if (s < 0) {
        Warn("no state '" + std::string(stateName) + "'");
        return false;
    }
    // With no state playing yet, or with seconds of zero or less, this switches at once as Play
    // does.
    Enter(s, 0.0f, seconds);
    ApplyPose();
    return true;
}

void Animator::Update() {
    if (!Prepare()) return;
    if (current_.state < 0) Enter(bound_->defaultState(), 0.0f, 0.0f);
    const double dt =
        (unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()) * static_cast<double>(speed);
    Advance(current_, dt);
    if (inTransition_) {
        Advance(previous_, dt);
        fadeElapsed_ += dt;
        if (fadeElapsed_ >= fadeSeconds_) FinishTransition();
    }
    // No transition is tested during a fade. Triggers set meanwhile wait for its end, but a
    // looping state's exit point passed meanwhile has to come round again.
    if (!inTransition_) TryTransitions();
    ApplyPose();

    // Events of the state playing (not of one fading out), then the behaviours' updates.
    std::vector<std::pair<std::string, std::string>> calls;
    if (const auto& clip = current_.binding.clip()) {
        std::vector<const AnimationEvent*> passed;
        // After a transition in this update both times are equal, so only events at the start time
        // itself can be passed, and only through the eventsFromStart flag.
        clip->EventsBetween(current_.prevTime, current_.time, current_.eventsFromStart, clip->wrapMode(),
                            passed);
        // Copied, because a called method may change state and let go of the clip that owns the
        // events.
        for (const AnimationEvent* e : passed) calls.emplace_back(e->function, e->parameter);
    }
    // Cleared before the calls, so a state that one of them starts keeps the flag of its own new
    // track.
    current_.eventsFromStart = false;
    for (const auto& [function, parameter] : calls) gameObject().SendMessage(function, parameter);
    if (behaviours_.empty()) return;
    // The tracks are read again here, since the calls above may have changed the state. A state
    // fading out goes on getting updates until its exit.
    if (current_.state >= 0) Notify(current_.state, Phase::Update, Info(current_));
    if (inTransition_ && previous_.state >= 0) Notify(previous_.state, Phase::Update, Info(previous_));
}

}  // namespace engine
