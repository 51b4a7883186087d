#pragma once

#include <memory>
#include <string>

namespace engine {

class AnimationClip;

// A state of an animator controller: a clip played at a speed. A state without a clip shows nothing
// and lasts one second as far as exit times go.
struct AnimatorState {
    std::string name;
    std::shared_ptr<AnimationClip> clip = nullptr;
    float speed = 1.0f;
};

}  // namespace engine
