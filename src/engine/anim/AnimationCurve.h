#pragma once

#include <vector>

#include "engine/anim/Keyframe.h"
#include "engine/anim/WrapMode.h"

namespace engine {

// A float over time through keyframes, cubic Hermite between neighbouring keys. Before the first key
// and after the last the curve follows its pre- and post-wrap modes (Once and ClampForever hold the
// end value, Loop and PingPong repeat the keyed range).
class AnimationCurve {
public:
    // How SetTangents derives a key's tangents from its neighbours.
    enum class TangentMode {
        Linear,    // each side takes the slope of the straight line to that neighbour
        Smooth,    // both sides take the slope between the two neighbours; end keys are flat
        Constant,  // infinite: steps that hold each key's value until the next key
    };

    AnimationCurve() = default;
    // Keys in any order; a key at a time already taken is dropped.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // From (t0, v0) to (t1, v1), starting and ending with zero slope.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    // The value v from t0 to t1.
    static AnimationCurve Constant(float t0, float t1, float v);

    float Evaluate(float time) const;

    // Inserts in time order; returns its index, or -1 (and changes nothing) when a key has that time.
    int AddKey(Keyframe key);
    void RemoveKey(int index);
    // Sets the tangents of one key from its neighbours.
    void SetTangents(int index, TangentMode mode);
    void SetTangents(TangentMode mode);

    const std::vector<Keyframe>& keys() const { return keys_; }
    const Keyframe& operator[](int index) const { return keys_[static_cast<std::size_t>(index)]; }
    int size() const { return static_cast<int>(keys_.size()); }
    bool empty() const { return keys_.empty(); }
    float startTime() const { return keys_.empty() ? 0.0f : keys_.front().time; }
    float endTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

    WrapMode preWrapMode = WrapMode::ClampForever;
    WrapMode postWrapMode = WrapMode::ClampForever;

private:
    std::vector<Keyframe> keys_;
};

}  // namespace engine
