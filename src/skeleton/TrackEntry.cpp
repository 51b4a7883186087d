/*
 * Keeps the track time unwrapped and leaves it to the animation to turn it, with the loop flag,
 * into the time shown.
 */
#include "skeleton/TrackEntry.h"

#include "skeleton/Animation.h"

namespace skeleton {

TrackEntry::TrackEntry(int trackIndex, std::shared_ptr<const Animation> animation, bool loop)
    : trackIndex_(trackIndex), animation_(std::move(animation)), loop_(loop) {}

float TrackEntry::duration() const {
    return animation_->duration();
}

float TrackEntry::AnimationTime() const {
    return animation_->LocalTime(trackTime_, loop_);
}

}  // namespace skeleton
