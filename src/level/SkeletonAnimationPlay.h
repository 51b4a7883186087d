#pragma once

#include <memory>
#include <string>

#include "dialogue/ActionTask.h"
#include "dialogue/BBParameter.h"
#include "engine/core/Ref.h"

namespace skeleton {
class AnimationReferenceAsset;
class SkeletonAnimation;
}  // namespace skeleton

namespace rv {

// Mirrors TargetSkeleton by flipX / flipY, plays animationReference on its track 0 (looping when
// `loop`) and the sound effect "Common:" + audioKey when audioKey is set; then ends at once, or with
// waitFinish once its elapsed time reaches the animation's duration. Without a built TargetSkeleton it
// logs an error and fails at once; without an animation (logged) it plays the sound and ends at once.
class SkeletonAnimationPlay : public dialogue::ActionTask {
    RV_DIALOGUE_TYPE(SkeletonAnimationPlay, dialogue::ActionTask)
public:
    dialogue::BBParameter<engine::Ref<skeleton::SkeletonAnimation>> TargetSkeleton;
    std::shared_ptr<skeleton::AnimationReferenceAsset> animationReference;
    bool loop = false;
    bool flipX = false;
    bool flipY = false;
    bool waitFinish = false;
    std::string audioKey;

    void OnExecute() override;
    void OnUpdate() override;

private:
    float duration_ = 0.0f;
};

}  // namespace rv
