/*
 * Finds a slot's attachment by exact name with a linear scan; the first match wins.
 */
#include "skeleton/SlotData.h"

#include "skeleton/Attachment.h"

namespace skeleton {

std::shared_ptr<const Attachment> SlotData::FindAttachment(std::string_view attachment) const {
    for (const auto& a : attachments) {
        if (a->name() == attachment) return a;
    }
    return nullptr;
}

}  // namespace skeleton
