#pragma once

#include <memory>

#include "engine/math/Color.h"

namespace skeleton {

class Attachment;
class Bone;
struct SlotData;

// A slot of a live skeleton: the bone it follows, its colour and the attachment it shows now (none
// hides it).
class Slot {
public:
    Slot(const SlotData& data, Bone& bone);

    const SlotData& data() const { return *data_; }
    Bone& bone() const { return *bone_; }

    engine::Color color = engine::Color::White();

    const std::shared_ptr<const Attachment>& attachment() const { return attachment_; }
    void SetAttachment(std::shared_ptr<const Attachment> attachment) { attachment_ = std::move(attachment); }

    // The setup colour and attachment.
    void SetToSetupPose();

private:
    const SlotData* data_;
    Bone* bone_;
    std::shared_ptr<const Attachment> attachment_;
};

}  // namespace skeleton
