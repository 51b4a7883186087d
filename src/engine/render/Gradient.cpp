/*
 * Evaluates colour and alpha as two independent tracks through one shared sampler, then joins
 * them. The registered field names are the keys of the serialized form.
 */
#include "engine/render/Gradient.h"

namespace engine {

RV_REGISTER_TYPE(Gradient)
RV_REGISTER_TYPE(Gradient::ColorKey)
RV_REGISTER_TYPE(Gradient::AlphaKey)

void Gradient::Describe(TypeBuilder<Gradient>& b) {
    b.Field("colorKeys", &Gradient::colorKeys).Field("alphaKeys", &Gradient::alphaKeys);
}
void Gradient::ColorKey::Describe(TypeBuilder<ColorKey>& b) {
    b.Field("color", &ColorKey::color).Field("time", &ColorKey::time);
}
void Gradient::AlphaKey::Describe(TypeBuilder<AlphaKey>& b) {
    b.Field("alpha", &AlphaKey::alpha).Field("time", &AlphaKey::time);
}

namespace {
// Linear between the keys on either side of t (keys in any order); held beyond the outer keys.
template <class Key, class Value, class Get>
Value Sample(const std::vector<Key>& keys, float t, Value fallback, Get get) {
    const Key* before = nullptr;
    const Key* after = nullptr;
    for (const Key& k : keys) {
        // Among keys with equal times the last one listed wins here and the first one wins as
        // `after`, so two keys at 0.5 make a hard step.
        if (k.time <= t && (!before || k.time >= before->time)) before = &k;
        if (k.time >= t && (!after || k.time < after->time)) after = &k;
    }
    if (!before && !after) return fallback;
    if (!before) return get(*after);
    // Also covers a key exactly at t, where both pointers share one time and the division below
    // would be by zero.
    if (!after || after->time <= before->time) return get(*before);
    // For keys at 0.2 and 0.6, t = 0.3 gives 0.25.
    const float f = (t - before->time) / (after->time - before->time);
    return get(*before) + (get(*after) + get(*before) * -1.0f) * f;
}
}  // namespace

Color Gradient::Evaluate(float t) const {
    const Color rgb = Sample(colorKeys, t, Color::White(), [](const ColorKey& k) {
        return Color{k.color.r, k.color.g, k.color.b, 0};
    });
    const float a = Sample(alphaKeys, t, 1.0f, [](const AlphaKey& k) { return k.alpha; });
    return {rgb.r, rgb.g, rgb.b, a};
}

}  // namespace engine
