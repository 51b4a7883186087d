#pragma once

#include <memory>
#include <string>

#include "engine/anim/ClipBinding.h"
#include "engine/anim/WrapMode.h"

namespace engine {

class AnimationClip;

// One clip of an Animation component with its playback position.
class AnimationState {
public:
    AnimationState(std::string name, std::shared_ptr<AnimationClip> clip);

    const std::string& name() const { return name_; }
    const std::shared_ptr<AnimationClip>& clip() const { return clip_; }
    bool playing() const { return playing_; }
    float length() const;
    // time / length: 1 at the end of the first pass, 2 at the end of the second, ...
    float normalizedTime() const;

    double time = 0.0;  // seconds since the start, unwrapped
    float speed = 1.0f;
    WrapMode wrapMode = WrapMode::Default;  // Default: the component's, else the clip's

private:
    friend class Animation;
    std::string name_;
    std::shared_ptr<AnimationClip> clip_;
    bool playing_ = false;
    bool eventsFromStart_ = true;  // the next update also fires events at the start time
    ClipBinding binding_;
};

}  // namespace engine
