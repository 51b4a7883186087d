/*
 * Samples the texture across the span and multiplies it by a tint worked out once for the whole
 * span. With clipping on, each pixel's centre is first taken to world space and tested against the
 * rectangle, and pixels outside are written as clear.
 */
#include "engine/render/passes/ClipRectPass.h"

#include <array>

#include "engine/render/passes/PassMath.h"

namespace engine {

namespace {
constexpr std::array<PassPropertyInfo, 4> kProperties{{
    {"_MainTex", PassPropertyKind::Texture},
    {"_Color", PassPropertyKind::Color},
    {"_ClipRect", PassPropertyKind::Vector},
    {"_UseClipRect", PassPropertyKind::Float},
}};
}  // namespace

std::span<const PassPropertyInfo> ClipRectPass::properties() const {
    return kProperties;
}

void ClipRectPass::Shade(const PassInputs& inputs, const FragmentSpan& span, Color32* out) const {
    const Texture* tex = inputs.TextureOf("_MainTex");
    const Color32 tint = PassMath::Tint(inputs.ColorOf("_Color", Color::White()), span.color);
    const bool clip = inputs.Float("_UseClipRect", 0.0f) != 0.0f;
    const Vector4 r = inputs.VectorOf("_ClipRect", {});
    const Affine2D& toWorld = inputs.pixelToWorld();
    const float py = static_cast<float>(span.y) + 0.5f;
    float u = span.u, v = span.v;
    for (int x = span.x0; x < span.x1; ++x, u += span.du, v += span.dv) {
        if (clip) {
            const Vector2 w = toWorld.Apply({static_cast<float>(x) + 0.5f, py});
            // The minimum edges are inside and the maximum edges outside, so rectangles that share
            // an edge never both draw a pixel.
            if (!(w.x >= r.x && w.x < r.z && w.y >= r.y && w.y < r.w)) {
                *out++ = {0, 0, 0, 0};
                // The loop header still advances u and v, so later pixels keep their place in the
                // texture.
                continue;
            }
        }
        *out++ = PassMath::Modulate(SampleTexture(tex, u, v), tint);
    }
}

}  // namespace engine
