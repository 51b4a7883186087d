/*
 * Evaluates and edits a float curve made of keys sorted by time. The constructor inserts through
 * AddKey, which keeps keys_ strictly increasing in time; the search in Evaluate and the divisions
 * by key spacing in Slope and Hermite rely on that. Evaluate folds the time into the keyed range
 * where a wrap mode loops, then clamps it, then interpolates the one segment around it.
 * SetTangents reads the neighbours as they are at that moment, so it belongs after the keys are in
 * place.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

float Slope(const Keyframe& a, const Keyframe& b) {
    return (b.value - a.value) / (b.time - a.time);
}

float Hermite(const Keyframe& a, const Keyframe& b, float t) {
    // An infinite tangent on either side makes the segment a step; returning here also keeps
    // infinity times a zero weight from giving NaN.
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
    const float dt = b.time - a.time;
    const float s = (t - a.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Tangents are value per unit of time, hence the factor dt. From (0, 0) to (2, 4) with both
    // tangents 2, t = 1 gives s = 0.5 and 0.5 + 2 - 0.5 = 2, on the straight line.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
    keys_.reserve(keys.size());
    for (const Keyframe& k : keys) AddKey(k);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Equal times would divide by zero below, and only one key can have that time, so the end
    // value stays.
    if (t0 == t1) return AnimationCurve({Keyframe(t0, v1)});
    const float slope = (v1 - v0) / (t1 - t0);
    return AnimationCurve({Keyframe(t0, v0, slope, slope), Keyframe(t1, v1, slope, slope)});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    if (t0 == t1) return AnimationCurve({Keyframe(t0, v1)});
    return AnimationCurve({Keyframe(t0, v0), Keyframe(t1, v1)});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float v) {
    if (t0 == t1) return AnimationCurve({Keyframe(t0, v)});
    return AnimationCurve({Keyframe(t0, v), Keyframe(t1, v)});
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    const Keyframe& first = keys_.front();
    const Keyframe& last = keys_.back();
    if (keys_.size() == 1) return first.value;
    const double span = static_cast<double>(last.time) - first.time;
    const bool before = time < first.time;
    if ((before && Loops(preWrapMode)) || (time > last.time && Loops(postWrapMode))) {
        const WrapMode mode = before ? preWrapMode : postWrapMode;
        time = first.time + static_cast<float>(WrapTime(static_cast<double>(time) - first.time, span, mode));
    }
    // The holding modes end here. For a time strictly between the end keys, the search below then
    // finds a key that is not the first, so next - 1 exists.
    if (time <= first.time) return first.value;
    if (time >= last.time) return last.value;
    // upper_bound skips a key at exactly `time`, so a step takes its new value right at its key.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    return Hermite(*(next - 1), *next, time);
}

int AnimationCurve::AddKey(Keyframe key) {
    // The first key not earlier than the new one is the only place a duplicate can be, and
    // inserting there keeps the order.
    auto at = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    if (at != keys_.end() && at->time == key.time) return -1;
    at = keys_.insert(at, key);
    return static_cast<int>(at - keys_.begin());
}

void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= size()) return;
    keys_.erase(keys_.begin() + index);
}

void AnimationCurve::SetTangents(int index, TangentMode mode) {
    if (index < 0 || index >= size()) return;
    const auto i = static_cast<std::size_t>(index);
    Keyframe& k = keys_[i];
    const Keyframe* prev = i > 0 ? &keys_[i - 1] : nullptr;
    const Keyframe* next = i + 1 < keys_.size() ? &keys_[i + 1] : nullptr;
    switch (mode) {
        case TangentMode::Linear: {
            // An end key reuses the slope of the side it has, and a lone key gets 0. With keys (0,
            // 0), (1, 2), (3, 2) the middle one gets 2 in and 0 out.
            const float in = prev ? Slope(*prev, k) : (next ? Slope(k, *next) : 0.0f);
            const float out = next ? Slope(k, *next) : in;
            k.inTangent = in;
            k.outTangent = out;
            break;
        }
        case TangentMode::Smooth: {
            const float slope = prev && next ? Slope(*prev, *next) : 0.0f;
            k.inTangent = slope;
            k.outTangent = slope;
            break;
        }
        // Hermite tests both ends of a segment, so this also makes the segment leading into the
        // key a step.
        case TangentMode::Constant:
            k.inTangent = std::numeric_limits<float>::infinity();
            k.outTangent = std::numeric_limits<float>::infinity();
            break;
    }
}

void AnimationCurve::SetTangents(TangentMode mode) {
    for (int i = 0; i < size(); ++i) SetTangents(i, mode);
}

}  // namespace engine
