/*
 * Finds the key in force at a time and makes one slot show the attachment it names. The keys have
 * to be sorted by time, since KeyAt uses a binary search.
 */
#include "skeleton/AttachmentTimeline.h"

#include <algorithm>

#include "skeleton/Attachment.h"
#include "skeleton/Skeleton.h"
#include "skeleton/Slot.h"
#include "skeleton/SlotData.h"

namespace skeleton {

AttachmentTimeline::AttachmentTimeline(int slot, std::vector<Key> keys)
    : slot_(slot), keys_(std::move(keys)) {}

const AttachmentTimeline::Key* AttachmentTimeline::KeyAt(float time) const {
    auto next =
        std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Key& k) { return t < k.time; });
    // upper_bound passes over keys at exactly `time`, so a key counts from its own moment: with
    // keys at 0 and 1, time 1 gives the second, 0.5 the first and -1 null.
    return next == keys_.begin() ? nullptr : &*(next - 1);
}

void AttachmentTimeline::Apply(Skeleton& skeleton, float time) const {
    if (slot_ < 0 || static_cast<std::size_t>(slot_) >= skeleton.slots().size()) return;
    const Key* key = KeyAt(time);
    if (!key) return;
    Slot& slot = skeleton.slots()[static_cast<std::size_t>(slot_)];
    if (!key->attachment) {
        slot.SetAttachment(nullptr);
        return;
    }
    if (slot.attachment() && slot.attachment()->name() == *key->attachment) return;
    slot.SetAttachment(slot.data().FindAttachment(*key->attachment));
}

}  // namespace skeleton
