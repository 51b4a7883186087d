#pragma once

#include "engine/math/Affine2D.h"
#include "engine/math/Vector2.h"

namespace skeleton {

struct BoneData;

// A bone of a live skeleton: its local pose (set by animations) and the world transform that
// Skeleton::UpdateWorldTransform computes from it, in skeleton units from the skeleton's origin.
class Bone {
public:
    explicit Bone(const BoneData& data);

    const BoneData& data() const { return *data_; }
    int parent() const;

    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;

    void SetToSetupPose();

    // Local to skeleton space, as of the last world update.
    const engine::Affine2D& world() const { return world_; }
    float worldX() const { return world_.tx; }
    float worldY() const { return world_.ty; }
    // Degrees of the bone's x axis in skeleton space.
    float worldRotationX() const;
    float worldScaleX() const;
    float worldScaleY() const;
    engine::Vector2 LocalToWorld(engine::Vector2 local) const { return world_.Apply(local); }

    // The local pose as a map from bone space to the parent's space.
    engine::Affine2D LocalTransform() const;
    void SetWorld(const engine::Affine2D& world) { world_ = world; }

private:
    const BoneData* data_;
    engine::Affine2D world_;
};

}  // namespace skeleton
