/*
 * Starts one animation on a skeleton in OnExecute, then either ends there or leaves OnUpdate to
 * watch the clock. The waiting time passes between the two in duration_ and is compared with the
 * task's own elapsed time, not with the animation track, so even a looping animation can be waited
 * for.
 */
#include "level/SkeletonAnimationPlay.h"

#include "engine/core/TypeBuilder.h"
#include "platform/Common.h"
#include "skeleton/Animation.h"
#include "skeleton/AnimationReferenceAsset.h"
#include "skeleton/AnimationState.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonAnimation.h"

namespace rv {

RV_REGISTER_DIALOGUE_TYPE(SkeletonAnimationPlay)

void SkeletonAnimationPlay::Describe(engine::TypeBuilder<SkeletonAnimationPlay>& b) {
    b.Field("TargetSkeleton", &SkeletonAnimationPlay::TargetSkeleton)
        .Field("animationReference", &SkeletonAnimationPlay::animationReference)
        .Field("loop", &SkeletonAnimationPlay::loop)
        .Field("flipX", &SkeletonAnimationPlay::flipX)
        .Field("flipY", &SkeletonAnimationPlay::flipY)
        .Field("waitFinish", &SkeletonAnimationPlay::waitFinish)
        .Field("audioKey", &SkeletonAnimationPlay::audioKey);
}

void SkeletonAnimationPlay::OnExecute() {
    engine::Ref<skeleton::SkeletonAnimation> target = Value(TargetSkeleton);
    if (!target || !target->valid()) {
        Report(target ? "TargetSkeleton '" + target->gameObject().Path() + "' has no skeleton"
                      : std::string("no TargetSkeleton"));
        EndAction(false);
        return;
    }
    skeleton::Skeleton& figure = *target->skeleton();
    // The scales are assigned, not multiplied, so running the task again does not flip the figure
    // back.
    figure.ScaleX = flipX ? -1.0f : 1.0f;
    figure.ScaleY = flipY ? -1.0f : 1.0f;
    std::shared_ptr<const skeleton::Animation> animation =
        animationReference ? animationReference->Animation() : nullptr;
    if (!animationReference) Report("no animationReference");
    // Clears the value of an earlier run. It stays zero when no animation starts, and the last
    // test then ends the task even with waitFinish.
    duration_ = 0.0f;
    if (animation && target->state()->SetAnimation(0, animation, loop)) duration_ = animation->duration();
    if (!audioKey.empty()) Common::PlaySoundEffect("Common:" + audioKey);
    if (!waitFinish || elapsedTime() >= duration_) EndAction(true);
}

void SkeletonAnimationPlay::OnUpdate() {
    if (elapsedTime() >= duration_) EndAction(true);
}

}  // namespace rv
