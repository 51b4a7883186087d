/*
 * Steps through a list of clips as a small state machine driven by OnUpdate: index picks the clip,
 * isPlaying says whether it has been started, and its start time and duration tell when it is
 * over. OnExecute resets the state and fetches the target; each update then deals with one clip at
 * most.
 */
#include "level/SpinAnimationSequence.h"

#include "engine/core/TypeBuilder.h"
#include "skeleton/Animation.h"
#include "skeleton/AnimationReferenceAsset.h"
#include "skeleton/AnimationState.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonAnimation.h"

namespace rv {

RV_REGISTER_DIALOGUE_TYPE(SpinAnimationSequence)
RV_REGISTER_TYPE(SpinAnimationSequence::AnimationAsset)

void SpinAnimationSequence::Describe(engine::TypeBuilder<SpinAnimationSequence>& b) {
    b.Field("TargetSkeleton", &SpinAnimationSequence::TargetSkeleton)
        .Field("animationAsset", &SpinAnimationSequence::animationAsset);
}

void SpinAnimationSequence::AnimationAsset::Describe(engine::TypeBuilder<AnimationAsset>& b) {
    b.Field("Asset", &AnimationAsset::Asset)
        .Field("flipX", &AnimationAsset::flipX)
        .Field("flipY", &AnimationAsset::flipY);
}

void SpinAnimationSequence::OnExecute() {
    index = 0;
    isPlaying = false;  // a run that was stopped mid-clip starts clean
    target_ = Value(TargetSkeleton);
    CheckTarget();
}

bool SpinAnimationSequence::CheckTarget() {
    if (target_ && target_->valid()) return true;
    Report(target_ ? "TargetSkeleton '" + target_->gameObject().Path() + "' has no skeleton"
                   : std::string("no TargetSkeleton"));
    EndAction(false);
    return false;
}

void SpinAnimationSequence::OnUpdate() {
    // The target is held between updates, so it is tested again before use. On failure CheckTarget
    // has already ended the task.
    if (!CheckTarget()) return;
    if (index >= static_cast<int>(animationAsset.size())) {
        EndAction(true);
        return;
    }
    if (!isPlaying) {
        const AnimationAsset& clip = animationAsset[static_cast<std::size_t>(index)];
        std::shared_ptr<const skeleton::Animation> animation = clip.Asset ? clip.Asset->Animation() : nullptr;
        if (!animation || !target_->state()->SetAnimation(0, animation, true)) {
            // A skipped clip uses up one update and leaves the figure mirrored as before.
            ++index;
            return;
        }
        skeleton::Skeleton& figure = *target_->skeleton();
        figure.ScaleX = clip.flipX ? -1.0f : 1.0f;
        figure.ScaleY = clip.flipY ? -1.0f : 1.0f;
        isPlaying = true;
        clipStartTime = elapsedTime();
        clipDuration_ = animation->duration();
    }
    // Time counts from the update that started the clip, so lateness adds up: with one-second
    // clips and updates at 0.0, 0.6, 1.2 and 1.8, the first is over at 1.2 and the second starts
    // at 1.8.
    if (elapsedTime() - clipStartTime >= clipDuration_) {
        isPlaying = false;
        ++index;
    }
}

}  // namespace rv
