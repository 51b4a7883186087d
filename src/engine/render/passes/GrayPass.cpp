/*
 * Blends each texel with its own luminance in integer arithmetic and keeps its alpha. The same
 * blend runs over a direct texel row when TexelRow gives one, or over sampled colours otherwise.
 */
#include "engine/render/passes/GrayPass.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {
constexpr std::array<PassPropertyInfo, 2> kProperties{{
    {"_MainTex", PassPropertyKind::Texture},
    {"_LuminosityAmount", PassPropertyKind::Float},
}};
}  // namespace

std::span<const PassPropertyInfo> GrayPass::properties() const {
    return kProperties;
}

void GrayPass::Shade(const PassInputs& inputs, const FragmentSpan& span, Color32* out) const {
    const Texture* tex = inputs.TextureOf("_MainTex");
    float amount = inputs.Float("_LuminosityAmount", 1.0f);
    // A NaN would pass through the clamp below and has no valid integer value.
    if (!std::isfinite(amount)) amount = 1.0f;
    // The weight runs from 0 to 256, so an amount of 1 leaves nothing of the original channel.
    const auto t = static_cast<std::uint32_t>(std::clamp(amount, 0.0f, 1.0f) * 256.0f + 0.5f);
    auto grey = [t](Color32 c) {
        // Rec. 601 weights in 8.8 fixed point (77 + 150 + 29 = 256).
        const std::uint32_t lum = (77u * c.r + 150u * c.g + 29u * c.b) >> 8;
        auto toward = [&](std::uint32_t ch) {
            // Adding 128 rounds the shift. Pure red has luminance 76; at t = 128 its red becomes
            // (255 * 128 + 76 * 128 + 128) >> 8 = 166.
            return static_cast<std::uint8_t>((ch * (256 - t) + lum * t + 128) >> 8);
        };
        return Color32{toward(c.r), toward(c.g), toward(c.b), c.a};
    };
    const int n = span.x1 - span.x0;
    int first = 0;
    if (const Color32* row = TexelRow(tex, span, first)) {
        for (int i = 0; i < n; ++i) out[i] = grey(row[first + i]);
        return;
    }
    float u = span.u, v = span.v;
    for (int i = 0; i < n; ++i, u += span.du, v += span.dv) out[i] = grey(SampleTexture(tex, u, v));
}

}  // namespace engine
