/*
 * Works out a bone property's value between keys and writes it relative to the setup pose. Apply
 * starts from the setup value, not from the current one, so applying twice gives the same pose and
 * a later timeline on the same property replaces an earlier one.
 */
#include "skeleton/BoneTimeline.h"

#include <algorithm>

#include "skeleton/Bone.h"
#include "skeleton/BoneData.h"
#include "skeleton/Skeleton.h"

namespace skeleton {

BoneTimeline::BoneTimeline(Property property, int bone, std::vector<Key> keys)
    : property_(property), bone_(bone), keys_(std::move(keys)) {
    // ValueAt and endTime read the first and last key, so the list must not be empty. The key
    // added changes nothing: a scale multiplies by 1, the others add 0.
    if (keys_.empty()) keys_.push_back(property_ == Property::Scale ? Key{0, 1, 1, false} : Key{});
}

BoneTimeline::Key BoneTimeline::ValueAt(float time) const {
    if (time <= keys_.front().time) return keys_.front();
    if (time >= keys_.back().time) return keys_.back();
    // The last key at or before `time`; one follows it.
    auto next =
        std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Key& k) { return t < k.time; });
    const Key& a = *(next - 1);
    const Key& b = *next;
    if (a.stepped) return a;
    // The divisor is above 0, as a.time <= time < b.time. Keys of 10 at time 1 and 30 at time 3
    // give f = 0.25 and the value 15 at time 1.5. Degrees blend as plain numbers: halfway from 350
    // to 10 is 180, not 0.
    const float f = (time - a.time) / (b.time - a.time);
    return {time, a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, false};
}

void BoneTimeline::Apply(Skeleton& skeleton, float time) const {
    if (bone_ < 0 || static_cast<std::size_t>(bone_) >= skeleton.bones().size()) return;
    Bone& bone = skeleton.bones()[static_cast<std::size_t>(bone_)];
    const BoneData& setup = bone.data();
    const Key v = ValueAt(time);
    switch (property_) {
        case Property::Rotate:
            bone.rotation = setup.rotation + v.x;
            break;
        case Property::Translate:
            bone.x = setup.x + v.x;
            bone.y = setup.y + v.y;
            break;
        case Property::Scale:
            bone.scaleX = setup.scaleX * v.x;
            bone.scaleY = setup.scaleY * v.y;
            break;
    }
}

}  // namespace skeleton
