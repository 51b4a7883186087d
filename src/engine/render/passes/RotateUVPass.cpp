/*
 * Rotates the span's starting coordinate and its per-pixel step once, then walks the texture along
 * that turned line, so the loop needs no trigonometry. Each sample is multiplied by the combined
 * tint.
 */
#include "engine/render/passes/RotateUVPass.h"

#include <array>
#include <cmath>

#include "engine/render/passes/PassMath.h"

namespace engine {

namespace {
constexpr std::array<PassPropertyInfo, 3> kProperties{{
    {"_MainTex", PassPropertyKind::Texture},
    {"_Color", PassPropertyKind::Color},
    {"_Angle", PassPropertyKind::Float},
}};
}  // namespace

std::span<const PassPropertyInfo> RotateUVPass::properties() const {
    return kProperties;
}

void RotateUVPass::Shade(const PassInputs& inputs, const FragmentSpan& span, Color32* out) const {
    const Texture* tex = inputs.TextureOf("_MainTex");
    const Color32 tint = PassMath::Tint(inputs.ColorOf("_Color", Color::White()), span.color);
    float angle = inputs.Float("_Angle", 0.0f);
    // The sine and cosine of an infinite or NaN angle are NaN, which would spoil every coordinate.
    if (!std::isfinite(angle)) angle = 0.0f;
    // The texture turns by +angle, so each pixel reads the point turned back by it.
    const float c = std::cos(angle), s = std::sin(angle);
    const float u0 = span.u - 0.5f, v0 = span.v - 0.5f;
    // At a quarter turn, (1, 0.5) reads (0.5, 0): the texture's bottom middle shows at the right.
    float ru = c * u0 + s * v0 + 0.5f, rv = -s * u0 + c * v0 + 0.5f;
    // A step is a direction, so it is turned without the 0.5 offset.
    const float dru = c * span.du + s * span.dv, drv = -s * span.du + c * span.dv;
    for (int x = span.x0; x < span.x1; ++x, ru += dru, rv += drv) {
        *out++ = PassMath::Modulate(SampleTexture(tex, ru, rv), tint);
    }
}

}  // namespace engine
