/*
 * Reduces each pixel to a yes or no: texture alpha times tint alpha against a threshold, giving
 * either the fill colour or clear.
 */
#include "engine/render/passes/OccupiedPass.h"

#include <algorithm>
#include <array>

namespace engine {

namespace {
constexpr std::array<PassPropertyInfo, 3> kProperties{{
    {"_MainTex", PassPropertyKind::Texture},
    {"_Color", PassPropertyKind::Color},
    {"_Cutoff", PassPropertyKind::Float},
}};
}  // namespace

std::span<const PassPropertyInfo> OccupiedPass::properties() const {
    return kProperties;
}

void OccupiedPass::Shade(const PassInputs& inputs, const FragmentSpan& span, Color32* out) const {
    const Texture* tex = inputs.TextureOf("_MainTex");
    Color32 fill = Color32::From(inputs.ColorOf("_Color", Color::White()));
    // The fill is opaque whatever alpha "_Color" carries.
    fill.a = 255;
    const float cutoff = std::clamp(inputs.Float("_Cutoff", 0.0f), 0.0f, 1.0f);
    // Scaled to the product of two byte alphas, which avoids a division per pixel: 0.5 gives
    // 32512. A cutoff of 1 gives 65025, which no product exceeds, so nothing is filled.
    const auto limit = static_cast<std::uint32_t>(cutoff * 255.0f * 255.0f);
    const std::uint32_t tintA = span.color.a;
    float u = span.u, v = span.v;
    for (int x = span.x0; x < span.x1; ++x, u += span.du, v += span.dv) {
        // Without a texture the tint's alpha alone decides.
        const std::uint32_t a = tex ? SampleTexture(tex, u, v).a : 255u;
        *out++ = a * tintA > limit ? fill : Color32{0, 0, 0, 0};
    }
}

}  // namespace engine
