/*
 * Gives a state's length and its time counted in passes: 3 seconds into a 2 second clip is 1.5.
 * Without a clip both are 0.
 */
#include "engine/anim/AnimationState.h"

#include "engine/anim/AnimationClip.h"

namespace engine {

AnimationState::AnimationState(std::string name, std::shared_ptr<AnimationClip> clip)
    : name_(std::move(name)), clip_(std::move(clip)) {}

float AnimationState::length() const {
    return clip_ ? clip_->length() : 0.0f;
}

float AnimationState::normalizedTime() const {
    const float len = length();
    return len > 0.0f ? static_cast<float>(time / len) : 0.0f;
}

}  // namespace engine
