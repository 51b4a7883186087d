/*
 * Describes the curve's fields for serialization and evaluates it by scanning all keys for the
 * neighbours of t and blending between them.
 */
#include "engine/particles/LifetimeCurve.h"

namespace engine {

RV_REGISTER_TYPE(LifetimeCurve)
RV_REGISTER_TYPE(LifetimeCurve::Key)

void LifetimeCurve::Describe(TypeBuilder<LifetimeCurve>& b) {
    b.Field("keys", &LifetimeCurve::keys);
}

void LifetimeCurve::Key::Describe(TypeBuilder<Key>& b) {
    b.Field("time", &Key::time).Field("value", &Key::value);
}

float LifetimeCurve::Evaluate(float t) const {
    // Keys may come in any order: find the nearest on either side of t.
    const Key* before = nullptr;
    const Key* after = nullptr;
    for (const Key& k : keys) {
        if (k.time <= t && (!before || k.time >= before->time)) before = &k;
        if (k.time >= t && (!after || k.time < after->time)) after = &k;
    }
    if (!before && !after) return 1.0f;
    if (!before) return after->value;
    // Covers t past the last key and t exactly on a key, where the division below would be by
    // zero.
    if (!after || after->time <= before->time) return before->value;
    // With keys (0, 1) and (1, 0), t = 0.25 gives 0.75.
    const float f = (t - before->time) / (after->time - before->time);
    return before->value + (after->value - before->value) * f;
}

}  // namespace engine
