#pragma once

#include "engine/anim/AnimatorStateInfo.h"

namespace engine {

class Animator;

// Told when an animator enters, updates and leaves the state it is attached to. Entering a state
// comes before leaving the one it replaces; during a crossfade the old state leaves when the fade ends.
class AnimatorStateBehaviour {
public:
    virtual ~AnimatorStateBehaviour() = default;
    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*info*/) {}
    virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*info*/) {}
    virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*info*/) {}
};

}  // namespace engine
