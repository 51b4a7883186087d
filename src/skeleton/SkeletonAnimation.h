#pragma once

#include <memory>
#include <string>

#include "engine/core/Signal.h"
#include "engine/render/Renderer.h"

namespace skeleton {

class AnimationState;
class Skeleton;
class SkeletonData;

// Draws a skeleton at its object and plays its animations on the game clock. Built when it wakes (and
// again on Initialize(true)): a new skeleton in its setup pose and an animation state, with
// "AnimationName" playing on track 0 when set. Each frame Update advances the tracks by the scaled frame
// time times `timeScale`; LateUpdate poses the skeleton, so changes made during Update show in the same
// frame. Each slot's region attachment is drawn in draw order with its bone's world transform, 100
// skeleton units to the world unit, tinted by the slot's and the attachment's colours. Without skeleton
// data it draws nothing.
// Serialized: "skeletonDataAsset", "AnimationName", "loop" (false), "timeScale" (1), and the Renderer
// fields.
class SkeletonAnimation : public engine::Renderer {
    RV_COMPONENT(SkeletonAnimation, engine::Renderer)
public:
    static constexpr float kUnitsPerWorldUnit = 100.0f;

    SkeletonAnimation();
    ~SkeletonAnimation() override;

    std::shared_ptr<const SkeletonData> skeletonDataAsset;
    bool loop = false;
    float timeScale = 1.0f;

    // Null until built.
    Skeleton* skeleton() const { return skeleton_.get(); }
    AnimationState* state() const { return state_.get(); }
    const std::shared_ptr<const SkeletonData>& skeletonData() const { return skeletonDataAsset; }
    // Whether the skeleton is built.
    bool valid() const { return skeleton_ != nullptr; }

    // Builds the skeleton from `skeletonDataAsset`; a built one is kept unless `overwrite`. Raises
    // OnRebuild after every build.
    void Initialize(bool overwrite);
    engine::Signal<SkeletonAnimation&> OnRebuild;

    // The animation of track 0 as set by name. Setting it on a built skeleton plays it there with `loop`
    // (an empty name clears the track).
    const std::string& AnimationName() const { return animationName_; }
    void SetAnimationName(std::string name);

    void Awake() override;
    void Update() override;
    void LateUpdate() override;

    engine::Bounds bounds() const override;
    void Render(engine::DrawContext& context, const engine::CameraView& view) override;

private:
    std::string animationName_;
    std::unique_ptr<Skeleton> skeleton_;
    std::unique_ptr<AnimationState> state_;
};

}  // namespace skeleton
