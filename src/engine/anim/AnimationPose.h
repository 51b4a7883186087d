#pragma once

#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

class Object;
struct AnimationChannel;

// Values of animated channels gathered from one or more clips, each weighted, then written to the
// objects at once. A channel fed by several clips gets their weighted mean; one fed by a single clip
// gets that clip's value. The channels must outlive the pose's use (their bindings own them).
class AnimationPose {
public:
    void Clear() { entries_.clear(); }
    bool empty() const { return entries_.empty(); }
    void Add(const AnimationChannel& channel, float value, float weight);
    // Transforms first, then component properties, then active flags.
    void Apply();

private:
    struct Entry {
        const AnimationChannel* channel;
        float sum;
        float weight;
    };
    struct TransformEdit {
        Object* object;
        Vector3 position, euler, scale;
        bool hasPosition, hasEuler, hasScale;
    };
    TransformEdit& EditOf(Object& object);

    std::vector<Entry> entries_;
    std::vector<TransformEdit> edits_;
};

}  // namespace engine
