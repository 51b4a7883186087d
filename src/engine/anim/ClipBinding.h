#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/anim/AnimationChannel.h"
#include "engine/core/Ref.h"

namespace engine {

class AnimationClip;
class AnimationPose;
class Object;

// A clip tied to the object it animates: each curve's target found once (and again when the clip's
// curves change). Curves whose object or component is missing are reported once and skipped.
class ClipBinding {
public:
    ClipBinding() = default;
    ClipBinding(std::shared_ptr<const AnimationClip> clip, Object& root);

    const std::shared_ptr<const AnimationClip>& clip() const { return clip_; }
    // Adds the value of every resolved curve at clip time `time` to `pose` with `weight`.
    void Evaluate(float time, float weight, AnimationPose& pose);

private:
    void Resolve();

    std::shared_ptr<const AnimationClip> clip_;
    Ref<Object> root_;
    bool resolved_ = false;
    std::uint64_t revision_ = 0;
    std::vector<AnimationChannel> channels_;  // one per curve of the clip; no target = not found
};

}  // namespace engine
