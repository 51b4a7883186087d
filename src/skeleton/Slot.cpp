/*
 * Puts a slot in its setup pose, at construction and on request; an empty attachment name leaves
 * it showing nothing.
 */
#include "skeleton/Slot.h"

#include "skeleton/Attachment.h"
#include "skeleton/SlotData.h"

namespace skeleton {

Slot::Slot(const SlotData& data, Bone& bone) : data_(&data), bone_(&bone) {
    SetToSetupPose();
}

void Slot::SetToSetupPose() {
    color = data_->color;
    attachment_ = data_->attachmentName.empty() ? nullptr : data_->FindAttachment(data_->attachmentName);
}

}  // namespace skeleton
