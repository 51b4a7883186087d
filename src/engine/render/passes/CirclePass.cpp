/*
 * Shades a span by comparing each pixel's squared distance from the middle of the draw with a
 * squared radius, so no square root is needed. Pixels inside copy the texture, from a direct texel
 * row when TexelRow gives one and by sampling otherwise.
 */
#include "engine/render/passes/CirclePass.h"

#include <array>
#include <cmath>

#include "engine/render/Texture.h"

namespace engine {

namespace {
constexpr std::array<PassPropertyInfo, 2> kProperties{{
    {"_MainTex", PassPropertyKind::Texture},
    {"_Radius", PassPropertyKind::Float},
}};
}  // namespace

std::span<const PassPropertyInfo> CirclePass::properties() const {
    return kProperties;
}

void CirclePass::Shade(const PassInputs& inputs, const FragmentSpan& span, Color32* out) const {
    const Texture* tex = inputs.TextureOf("_MainTex");
    const float radius = inputs.Float("_Radius", 1.2f);
    // Texture coordinates say where in the draw a pixel is: (0.5, 0.5) is its middle.
    const float aspect = tex && tex->height() > 0 ? static_cast<float>(tex->width()) / tex->height() : 1.0f;
    const float dy = (span.v - 0.5f) * 2.0f;
    // A zero, negative or non-finite radius gives -1, which no squared distance is below, so even
    // the exact middle turns black.
    const float limit = std::isfinite(radius) && radius > 0 ? radius * radius : -1.0f;
    int first = 0;
    const Color32* row = TexelRow(tex, span, first);
    float u = span.u, v = span.v;
    for (int i = 0; i < span.x1 - span.x0; ++i, u += span.du, v += span.dv) {
        // Scaling by the aspect keeps the circle round. At 720 by 1280 a corner is 0.5625² + 1 =
        // 1.32 away, within 1.2² = 1.44.
        const float dx = (u - 0.5f) * 2.0f * aspect;
        if (dx * dx + dy * dy > limit) {
            out[i] = {0, 0, 0, 255};
            continue;
        }
        out[i] = row ? row[first + i] : SampleTexture(tex, u, v);
    }
}

}  // namespace engine
