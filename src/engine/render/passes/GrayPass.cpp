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
    if (!std::isfinite(amount)) amount = 1.0f;
    const auto t = static_cast<std::uint32_t>(std::clamp(amount, 0.0f, 1.0f) * 256.0f + 0.5f);
    float u = span.u, v = span.v;
    for (int x = span.x0; x < span.x1; ++x, u += span.du, v += span.dv) {
        const Color32 c = SampleTexture(tex, u, v);
        // Rec. 601 weights in 8.8 fixed point (77 + 150 + 29 = 256).
        const std::uint32_t lum = (77u * c.r + 150u * c.g + 29u * c.b) >> 8;
        auto toward = [&](std::uint8_t ch) {
            return static_cast<std::uint8_t>((ch * (256 - t) + lum * t + 128) >> 8);
        };
        *out++ = {toward(c.r), toward(c.g), toward(c.b), c.a};
    }
}

}  // namespace engine
