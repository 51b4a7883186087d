/*
 * Holds a bone's local pose and reads angle and scales back from its world transform. Skeleton
 * writes that transform, so the world getters do not follow a pose change until the next
 * UpdateWorldTransform.
 */
#include "skeleton/Bone.h"

#include <cmath>
#include <numbers>

#include "skeleton/BoneData.h"

namespace skeleton {

// Only a pointer to the data is kept, so the data must outlive the bone; Skeleton sees to that by
// holding its SkeletonData.
Bone::Bone(const BoneData& data) : data_(&data) {
    SetToSetupPose();
}

int Bone::parent() const {
    return data_->parent;
}

void Bone::SetToSetupPose() {
    x = data_->x;
    y = data_->y;
    rotation = data_->rotation;
    scaleX = data_->scaleX;
    scaleY = data_->scaleY;
}

engine::Affine2D Bone::LocalTransform() const {
    const float radians = rotation * std::numbers::pi_v<float> / 180.0f;
    const float cs = std::cos(radians), sn = std::sin(radians);
    // The images of the x axis and the y axis, then the offset: rotation 90 with scales 2 and 1
    // gives about (0, 2) and (-1, 0).
    return {cs * scaleX, sn * scaleX, -sn * scaleY, cs * scaleY, x, y};
}

float Bone::worldRotationX() const {
    return std::atan2(world_.b, world_.a) * 180.0f / std::numbers::pi_v<float>;
}

// A length, so mirroring does not show in it: a scale of -1 reads as 1.
float Bone::worldScaleX() const {
    return std::sqrt(world_.a * world_.a + world_.b * world_.b);
}

float Bone::worldScaleY() const {
    return std::sqrt(world_.c * world_.c + world_.d * world_.d);
}

}  // namespace skeleton
