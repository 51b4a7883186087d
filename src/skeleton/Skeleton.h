#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "skeleton/Bone.h"
#include "skeleton/Slot.h"

namespace skeleton {

class SkeletonData;

// A live pose of a skeleton's data: bones (parents before children) and slots in draw order. ScaleX and
// ScaleY scale the whole figure about its origin; -1 mirrors it on that axis. World transforms are in
// skeleton units from the origin, as of the last UpdateWorldTransform.
class Skeleton {
public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);
    Skeleton(const Skeleton&) = delete;
    Skeleton& operator=(const Skeleton&) = delete;

    const SkeletonData& data() const { return *data_; }
    const std::shared_ptr<const SkeletonData>& dataPtr() const { return data_; }

    std::vector<Bone>& bones() { return bones_; }
    const std::vector<Bone>& bones() const { return bones_; }
    std::vector<Slot>& slots() { return slots_; }
    const std::vector<Slot>& slots() const { return slots_; }

    // Null when there is none of that name.
    Bone* FindBone(std::string_view name);
    Slot* FindSlot(std::string_view name);

    float ScaleX = 1.0f;
    float ScaleY = 1.0f;

    void SetToSetupPose();
    void SetBonesToSetupPose();
    void SetSlotsToSetupPose();
    void UpdateWorldTransform();

private:
    std::shared_ptr<const SkeletonData> data_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
};

}  // namespace skeleton
