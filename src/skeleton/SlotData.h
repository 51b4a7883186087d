#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

namespace skeleton {

class Attachment;

// A slot of the setup pose: the bone it follows, its colour, the attachments it can show and the one it
// shows at first (none when `attachmentName` is empty).
struct SlotData {
    std::string name;
    int index = 0;
    int bone = 0;
    std::string attachmentName;
    engine::Color color = engine::Color::White();
    std::vector<std::shared_ptr<const Attachment>> attachments;

    // Null when the slot has no attachment of that name.
    std::shared_ptr<const Attachment> FindAttachment(std::string_view attachment) const;
};

}  // namespace skeleton
