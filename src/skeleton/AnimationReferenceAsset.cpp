/*
 * Resolves a skeleton and animation name, both loaded as asset fields, to the animation itself,
 * and logs a failed lookup once.
 */
#include "skeleton/AnimationReferenceAsset.h"

#include "engine/core/Logger.h"
#include "engine/core/TypeBuilder.h"
#include "skeleton/Animation.h"
#include "skeleton/SkeletonData.h"

namespace skeleton {

RV_REGISTER_TYPE(AnimationReferenceAsset)

void AnimationReferenceAsset::Describe(engine::TypeBuilder<AnimationReferenceAsset>& b) {
    b.Field("skeletonDataAsset", &AnimationReferenceAsset::skeletonDataAsset)
        .Field("animationName", &AnimationReferenceAsset::animationName);
}

// The return type is written with its namespace because this method's name hides the class inside
// the asset's scope.
std::shared_ptr<const skeleton::Animation> AnimationReferenceAsset::Animation() const {
    std::shared_ptr<const skeleton::Animation> found =
        skeletonDataAsset ? skeletonDataAsset->FindAnimation(animationName) : nullptr;
    // The lookup runs on every call, but `reported_` limits the log to one line per asset object,
    // whichever cause came first. It is mutable because this method is const.
    if (!found && !reported_) {
        reported_ = true;
        engine::Logger::Instance().Write(
            engine::LogType::Error, "animation reference '" + assetName() + "': " +
                                        (skeletonDataAsset ? "the skeleton '" + skeletonDataAsset->name() +
                                                                 "' has no animation '" + animationName + "'"
                                                           : std::string("no skeleton data")));
    }
    return found;
}

}  // namespace skeleton
