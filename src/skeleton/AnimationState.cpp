/*
 * Keeps one entry per numbered track and turns the entries into a pose. SetAnimation fills a
 * track, Update moves each entry's time on, and Apply writes the pose for those times into a
 * skeleton without advancing them. Apply leaves world transforms to the caller, so
 * SkeletonAnimation follows it with Skeleton::UpdateWorldTransform.
 */
#include "skeleton/AnimationState.h"

#include <string>

#include "engine/core/Logger.h"
#include "skeleton/Animation.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonData.h"
#include "skeleton/TrackEntry.h"

namespace skeleton {

namespace {
void LogError(const std::string& message) {
    engine::Logger::Instance().Write(engine::LogType::Error, message);
}
}  // namespace

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int track,
                                                         std::shared_ptr<const Animation> animation,
                                                         bool loop) {
    if (track < 0) {
        LogError("skeleton '" + data_->name() + "': no track " + std::to_string(track));
        return nullptr;
    }
    if (!animation) {
        LogError("skeleton '" + data_->name() + "': no animation to play on track " + std::to_string(track));
        return nullptr;
    }
    // Timelines address bones and slots by index, so an animation of other data would move
    // whichever bones happen to have those numbers.
    if (!data_->Owns(*animation)) {
        LogError("skeleton '" + data_->name() + "': the animation '" + animation->name() +
                 "' belongs to another skeleton");
        return nullptr;
    }
    // Setting track 3 on an empty list makes four places, with 0 to 2 null, which is why the loops
    // below test each entry.
    if (static_cast<std::size_t>(track) >= tracks_.size())
        tracks_.resize(static_cast<std::size_t>(track) + 1);
    auto entry = std::make_shared<TrackEntry>(track, std::move(animation), loop);
    // The caller shares this entry. One that is replaced may live on in the caller's hands, but
    // Update no longer advances it.
    tracks_[static_cast<std::size_t>(track)] = entry;
    return entry;
}

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int track, std::string_view animationName,
                                                         bool loop) {
    auto animation = data_->FindAnimation(animationName);
    if (!animation) {
        LogError("skeleton '" + data_->name() + "' has no animation '" + std::string(animationName) + "'");
        return nullptr;
    }
    return SetAnimation(track, std::move(animation), loop);
}

std::shared_ptr<TrackEntry> AnimationState::GetCurrent(int track) const {
    if (track < 0 || static_cast<std::size_t>(track) >= tracks_.size()) return nullptr;
    return tracks_[static_cast<std::size_t>(track)];
}

void AnimationState::ClearTrack(int track) {
    if (track < 0 || static_cast<std::size_t>(track) >= tracks_.size()) return;
    // The place is emptied rather than erased, so that higher tracks keep their numbers.
    tracks_[static_cast<std::size_t>(track)].reset();
}

void AnimationState::ClearTracks() {
    tracks_.clear();
}

void AnimationState::Update(float delta) {
    for (const auto& entry : tracks_) {
        if (entry) entry->SetTrackTime(entry->trackTime() + delta);
    }
}

void AnimationState::Apply(Skeleton& skeleton) const {
    // Without this, a bone keyed only by an animation that has since been replaced would stay
    // where that one left it.
    skeleton.SetBonesToSetupPose();
    for (const auto& entry : tracks_) {
        if (entry) entry->animation().Apply(skeleton, entry->trackTime(), entry->loop());
    }
}

}  // namespace skeleton
