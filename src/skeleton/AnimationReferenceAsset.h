#pragma once

#include <memory>
#include <string>

#include "engine/assets/DataAsset.h"

namespace skeleton {

class Animation;
class SkeletonData;

// A named animation of a skeleton, as a data asset ("<name>.asset.json"):
//   {"type": "AnimationReferenceAsset", "skeletonDataAsset": "Skeleton/Figure", "animationName": "wave"}
class AnimationReferenceAsset : public engine::DataAsset {
    RV_DATA_ASSET(AnimationReferenceAsset, engine::DataAsset)
public:
    std::shared_ptr<const SkeletonData> skeletonDataAsset;
    std::string animationName;

    // The animation; null when the skeleton data or its animation is missing (logged the first time).
    std::shared_ptr<const skeleton::Animation> Animation() const;

private:
    mutable bool reported_ = false;
};

}  // namespace skeleton
