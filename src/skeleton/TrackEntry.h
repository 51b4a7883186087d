#pragma once

#include <memory>

namespace skeleton {

class Animation;

// An animation playing on a track of an AnimationState: its time since it was set and whether it
// loops. It is complete once its time has reached its duration (for a loop: once it has played through).
class TrackEntry {
public:
    TrackEntry(int trackIndex, std::shared_ptr<const Animation> animation, bool loop);

    int trackIndex() const { return trackIndex_; }
    const Animation& animation() const { return *animation_; }
    const std::shared_ptr<const Animation>& animationPtr() const { return animation_; }

    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    // Seconds since the entry was set.
    float trackTime() const { return trackTime_; }
    void SetTrackTime(float seconds) { trackTime_ = seconds; }
    float duration() const;
    bool IsComplete() const { return trackTime_ >= duration(); }
    // The time within the animation that is shown (wrapped for a loop, held at the end otherwise).
    float AnimationTime() const;

private:
    int trackIndex_;
    std::shared_ptr<const Animation> animation_;
    bool loop_;
    float trackTime_ = 0.0f;
};

}  // namespace skeleton
