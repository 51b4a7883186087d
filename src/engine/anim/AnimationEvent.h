#pragma once

#include <string>

namespace engine {

// A method called by name on the animated object when playback passes `time`.
struct AnimationEvent {
    float time = 0.0f;
    std::string function;
    std::string parameter;
};

}  // namespace engine
