/*
 * Holds an animation's length and poses a skeleton by mapping the play time into that length and
 * handing it to the timelines.
 */
#include "skeleton/Animation.h"

#include <algorithm>
#include <cmath>

namespace skeleton {

Animation::Animation(std::string name, std::vector<BoneTimeline> bones, std::vector<AttachmentTimeline> slots,
                     std::optional<float> duration)
    : name_(std::move(name)), bones_(std::move(bones)), slots_(std::move(slots)) {
    if (duration) {
        // A given length wins even when it is shorter than the last key; a negative one becomes 0.
        duration_ = std::max(0.0f, *duration);
        return;
    }
    for (const auto& t : bones_) duration_ = std::max(duration_, t.endTime());
    for (const auto& t : slots_) duration_ = std::max(duration_, t.endTime());
}

float Animation::LocalTime(float time, bool loop) const {
    if (time <= 0.0f) return 0.0f;
    // With a length of 2, time 2.5 gives 0.5 and time 2 gives 0. The length test avoids fmod by
    // zero, which is NaN.
    if (loop && duration_ > 0.0f) return std::fmod(time, duration_);
    return std::min(time, duration_);
}

void Animation::Apply(Skeleton& skeleton, float time, bool loop) const {
    const float t = LocalTime(time, loop);
    for (const auto& timeline : bones_) timeline.Apply(skeleton, t);
    for (const auto& timeline : slots_) timeline.Apply(skeleton, t);
}

}  // namespace skeleton
