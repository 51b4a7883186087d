#pragma once

#include <vector>

namespace skeleton {

class Skeleton;

// Keys of one bone property over time, relative to the bone's setup pose: a rotation adds degrees, a
// translation adds to x and y, a scale multiplies scaleX and scaleY. Each key holds its value until the
// next key (stepped) or blends linearly into it; before the first key the first value holds, after the
// last key the last.
class BoneTimeline {
public:
    enum class Property { Rotate, Translate, Scale };
    struct Key {
        float time = 0.0f;
        float x = 0.0f;  // degrees for a rotation
        float y = 0.0f;
        bool stepped = false;
    };

    // Keys in increasing time; at least one.
    BoneTimeline(Property property, int bone, std::vector<Key> keys);

    Property property() const { return property_; }
    int bone() const { return bone_; }
    const std::vector<Key>& keys() const { return keys_; }
    float endTime() const { return keys_.back().time; }

    // The value (x, y) at `time`.
    Key ValueAt(float time) const;
    void Apply(Skeleton& skeleton, float time) const;

private:
    Property property_;
    int bone_;
    std::vector<Key> keys_;
};

}  // namespace skeleton
