/*
 * Shades one horizontal span by stepping the texture coordinates pixel by pixel, shifting them by
 * the material's offset and multiplying each sample by one tint worked out before the loop.
 */
#include "engine/render/passes/ScrollUVPass.h"

#include <array>
#include <cmath>

#include "engine/render/passes/PassMath.h"

namespace engine {

namespace {
constexpr std::array<PassPropertyInfo, 3> kProperties{{
    {"_MainTex", PassPropertyKind::Texture},
    {"_Color", PassPropertyKind::Color},
    {"_Offset", PassPropertyKind::Vector},
}};
}  // namespace

std::span<const PassPropertyInfo> ScrollUVPass::properties() const {
    return kProperties;
}

void ScrollUVPass::Shade(const PassInputs& inputs, const FragmentSpan& span, Color32* out) const {
    const Texture* tex = inputs.TextureOf("_MainTex");
    const Color32 tint = PassMath::Tint(inputs.ColorOf("_Color", Color::White()), span.color);
    const Vector4 offset = inputs.VectorOf("_Offset", {});
    // Only the fraction matters for a repeating texture; it keeps the sums small.
    const float ou = std::isfinite(offset.x) ? offset.x - std::floor(offset.x) : 0.0f;
    // A negative offset wraps upward: -0.25 - floor(-0.25) = -0.25 + 1 = 0.75. NaN or infinity
    // counts as no shift, since it would otherwise spoil every coordinate of the span.
    const float ov = std::isfinite(offset.y) ? offset.y - std::floor(offset.y) : 0.0f;
    float u = span.u + ou, v = span.v + ov;
    for (int x = span.x0; x < span.x1; ++x, u += span.du, v += span.dv) {
        *out++ = PassMath::Modulate(SampleTexture(tex, u, v), tint);
    }
}

}  // namespace engine
