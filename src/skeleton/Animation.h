#pragma once

#include <optional>
#include <string>
#include <vector>

#include "skeleton/AttachmentTimeline.h"
#include "skeleton/BoneTimeline.h"

namespace skeleton {

class Skeleton;

// Named timelines of one skeleton's bones and slots. Its duration is the one given, else the time of
// its last key.
class Animation {
public:
    Animation(std::string name, std::vector<BoneTimeline> bones, std::vector<AttachmentTimeline> slots,
              std::optional<float> duration = std::nullopt);

    const std::string& name() const { return name_; }
    float duration() const { return duration_; }
    const std::vector<BoneTimeline>& boneTimelines() const { return bones_; }
    const std::vector<AttachmentTimeline>& attachmentTimelines() const { return slots_; }

    // Poses the skeleton at `time`: wrapped into [0, duration) when looping, else held at the duration.
    void Apply(Skeleton& skeleton, float time, bool loop) const;
    // The time within the animation that Apply uses.
    float LocalTime(float time, bool loop) const;

private:
    std::string name_;
    std::vector<BoneTimeline> bones_;
    std::vector<AttachmentTimeline> slots_;
    float duration_ = 0.0f;
};

}  // namespace skeleton
