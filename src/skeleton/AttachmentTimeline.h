#pragma once

#include <optional>
#include <string>
#include <vector>

namespace skeleton {

class Skeleton;

// Switches which of its attachments a slot shows: each key holds from its time until the next. Before
// the first key the slot is left as it is. A key without a name hides the slot.
class AttachmentTimeline {
public:
    struct Key {
        float time = 0.0f;
        std::optional<std::string> attachment;
    };

    // Keys in increasing time; at least one.
    AttachmentTimeline(int slot, std::vector<Key> keys);

    int slot() const { return slot_; }
    const std::vector<Key>& keys() const { return keys_; }
    float endTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

    // The key in force at `time`; null before the first.
    const Key* KeyAt(float time) const;
    // Sets the slot's attachment to the key's when the slot shows another (by name), so that a picture
    // of the same name given to the slot by the game stays.
    void Apply(Skeleton& skeleton, float time) const;

private:
    int slot_;
    std::vector<Key> keys_;
};

}  // namespace skeleton
