/*
 * Builds live bones and slots from shared data and carries transforms from parents to children.
 * The setup pose methods, like changes to a bone's local pose or to ScaleX and ScaleY, alter only
 * the input; world transforms follow when UpdateWorldTransform is called.
 */
#include "skeleton/Skeleton.h"

#include "skeleton/SkeletonData.h"

namespace skeleton {

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    bones_.reserve(data_->bones().size());
    for (const BoneData& b : data_->bones()) bones_.emplace_back(b);
    // Slots point at bones: the bone list is complete and never grows from here on.
    slots_.reserve(data_->slots().size());
    // Needs s.bone to be the index of a bone in the same data.
    for (const SlotData& s : data_->slots()) slots_.emplace_back(s, bones_[static_cast<std::size_t>(s.bone)]);
    UpdateWorldTransform();
}

// The pointer leads into bones_, so it must not be kept longer than the skeleton.
Bone* Skeleton::FindBone(std::string_view name) {
    for (Bone& b : bones_) {
        if (b.data().name == name) return &b;
    }
    return nullptr;
}

Slot* Skeleton::FindSlot(std::string_view name) {
    for (Slot& s : slots_) {
        if (s.data().name == name) return &s;
    }
    return nullptr;
}

void Skeleton::SetToSetupPose() {
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
    for (Bone& b : bones_) b.SetToSetupPose();
}

void Skeleton::SetSlotsToSetupPose() {
    for (Slot& s : slots_) s.SetToSetupPose();
}

void Skeleton::UpdateWorldTransform() {
    const engine::Affine2D root{ScaleX, 0.0f, 0.0f, ScaleY, 0.0f, 0.0f};
    for (Bone& b : bones_) {
        // Parents stand before their children, so the parent's world transform is already the one
        // of this pass; in another order a child would follow its parent's previous pose.
        const engine::Affine2D& parent =
            b.parent() < 0 ? root : bones_[static_cast<std::size_t>(b.parent())].world();
        // The local pose applies first, then the parent: with ScaleX -1, a bone without a parent
        // at x 5 ends up at -5.
        b.SetWorld(parent * b.LocalTransform());
    }
}

}  // namespace skeleton
