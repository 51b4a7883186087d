#pragma once

#include <memory>
#include <vector>

#include "dialogue/ActionTask.h"
#include "dialogue/BBParameter.h"
#include "engine/core/Ref.h"

namespace skeleton {
class AnimationReferenceAsset;
class SkeletonAnimation;
}  // namespace skeleton

namespace rv {

// Plays its clips one after another on track 0 of TargetSkeleton, each looping for its duration (game
// seconds of the task's elapsed time), and ends with success after the last. Each clip mirrors the
// figure by its flipX / flipY first. A clip without an animation (no asset, or one naming an animation
// the skeleton lacks) is skipped. Without a built TargetSkeleton the task logs an error and fails at once.
// The agent is a transform.
class SpinAnimationSequence : public dialogue::ActionTask {
    RV_DIALOGUE_TYPE(SpinAnimationSequence, dialogue::ActionTask)
public:
    struct AnimationAsset {
        RV_STRUCT(AnimationAsset)
    public:
        std::shared_ptr<skeleton::AnimationReferenceAsset> Asset;
        bool flipX = false;
        bool flipY = false;
    };

    dialogue::BBParameter<engine::Ref<skeleton::SkeletonAnimation>> TargetSkeleton;
    std::vector<AnimationAsset> animationAsset;

    // The clip playing or next to play, whether it plays, and when (elapsed time) it started.
    int index = 0;
    bool isPlaying = false;
    float clipStartTime = 0.0f;

    void OnExecute() override;
    void OnUpdate() override;

private:
    // The target's built figure; false (logged, the task failed) when there is none.
    bool CheckTarget();

    engine::Ref<skeleton::SkeletonAnimation> target_;
    float clipDuration_ = 0.0f;
};

}  // namespace rv
