#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationPose.h"
#include "engine/anim/AnimatorParameter.h"
#include "engine/anim/AnimatorStateBehaviour.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/anim/ClipBinding.h"
#include "engine/core/Component.h"

namespace engine {

class AnimatorController;
struct AnimatorTransition;

// Runs an animator controller on its object: enters the default state on its first update, then each
// Update advances the state by game time (or unscaled time) times `speed`, takes at most one transition
// whose conditions hold, and applies the pose (blending old and new during a crossfade). A trigger
// stays set until a transition uses it or it is reset. A crossfade is not interrupted by other
// transitions; Play and CrossFade end it at once.
// Fields: "controller", "speed", "unscaledTime".
class Animator : public Component {
    RV_COMPONENT(Animator, Component)
public:
    std::shared_ptr<AnimatorController> controller;
    float speed = 1.0f;
    bool unscaledTime = false;

    // Unknown names and values of the wrong type are logged once and change nothing.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    void SetInteger(std::string_view name, int value);
    void SetFloat(std::string_view name, float value);
    bool GetBool(std::string_view name);
    int GetInteger(std::string_view name);
    float GetFloat(std::string_view name);

    // Cuts to a state at a normalized time, its pose applied at once; false (logged) without the state.
    bool Play(std::string_view stateName, float normalizedTime = 0.0f);
    // Fades from the current state into another over `seconds`.
    bool CrossFade(std::string_view stateName, float seconds);
    // Before the first update: the default state at its start.
    AnimatorStateInfo GetCurrentAnimatorStateInfo() const;
    bool IsInTransition() const { return inTransition_; }

    // Attaches a behaviour to a state by name (the controller may be set later); returns it.
    AnimatorStateBehaviour* AddBehaviour(std::string_view stateName,
                                         std::unique_ptr<AnimatorStateBehaviour> b);

    void Update() override;

private:
    struct Track {
        int state = -1;
        double time = 0.0;      // seconds into the state, unwrapped
        double prevTime = 0.0;  // before this frame's advance
        bool eventsFromStart = true;
        ClipBinding binding;
    };
    struct Value {
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    struct Attached {
        std::string state;
        std::unique_ptr<AnimatorStateBehaviour> behaviour;
    };
    enum class Phase { Enter, Update, Exit };

    bool Prepare();
    Value* Parameter(std::string_view name, AnimatorParameterType type);
    void Warn(const std::string& message);
    double StateLength(int state) const;
    bool StateLoops(int state) const;
    AnimatorStateInfo Info(const Track& track) const;
    void Enter(int state, float normalizedTime, float fadeSeconds);
    void FinishTransition();
    bool TryTransitions();
    bool Ready(std::size_t transition) const;
    void Advance(Track& track, double dt);
    void ApplyPose();
    void Notify(int state, Phase phase, const AnimatorStateInfo& info);

    std::shared_ptr<AnimatorController> bound_;  // the controller the state below belongs to
    std::vector<Value> values_;
    Track current_;
    Track previous_;  // the state fading out
    bool inTransition_ = false;
    double fadeSeconds_ = 0.0;
    double fadeElapsed_ = 0.0;
    std::vector<Attached> behaviours_;
    AnimationPose pose_;
    std::set<std::string> warned_;
};

}  // namespace engine
