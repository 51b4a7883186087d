#pragma once

#include <string>
#include <vector>

#include "engine/anim/AnimatorCondition.h"

namespace engine {

// A way from one state (or from any state) to another: taken when every condition holds and, with an
// exit time, once the state it leaves has reached that normalized time. A looping state with an exit
// time below 1 offers the transition each time a loop passes it.
struct AnimatorTransition {
    static constexpr const char* kAnyState = "*";

    std::string from;  // a state name, or kAnyState
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;
    float duration = 0.0f;  // seconds of crossfade; 0 cuts
};

}  // namespace engine
