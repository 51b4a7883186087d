/*
 * Compares the blob texture's alpha with two thresholds at each pixel and picks the plain scene,
 * the edge colour over the scene, or the body colour over the scene. Both textures are read by
 * stepping one texel per pixel from the span's start, without filtering.
 */
#include "engine/render/passes/LiquidPass.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/render/Texture.h"
#include "engine/render/passes/PassMath.h"

namespace engine {

namespace {
constexpr std::array<PassPropertyInfo, 6> kProperties{{
    {"_MainTex", PassPropertyKind::Texture},
    {"_LiquidTex", PassPropertyKind::Texture},
    {"_Cutoff", PassPropertyKind::Float},
    {"_EdgeWidth", PassPropertyKind::Float},
    {"_Color", PassPropertyKind::Color},
    {"_EdgeColor", PassPropertyKind::Color},
}};

// The row of texels a span reads texel for texel, or null when it lies outside the texture.
const Color32* Row(const Texture* t, float u, float v, int& first) {
    if (!t || !t->samplePixels()) return nullptr;
    // The clamp keeps the conversion to int in range, while coordinates outside the texture still
    // land outside it and are rejected.
    const int y = static_cast<int>(std::floor(std::clamp(v, -1.0f, 2.0f) * static_cast<float>(t->height())));
    if (y < 0 || y >= t->height()) return nullptr;
    // May be negative or past the row's end, so the caller checks each column before reading.
    first = static_cast<int>(std::floor(std::clamp(u, -1.0f, 2.0f) * static_cast<float>(t->width())));
    return t->samplePixels() + static_cast<std::ptrdiff_t>(y) * t->width();
}
}  // namespace

std::span<const PassPropertyInfo> LiquidPass::properties() const {
    return kProperties;
}

void LiquidPass::Shade(const PassInputs& inputs, const FragmentSpan& span, Color32* out) const {
    const Texture* scene = inputs.TextureOf("_MainTex");
    const Texture* liquid = inputs.TextureOf("_LiquidTex");
    auto level = [](float f, float fallback) {
        return static_cast<int>(std::clamp(std::isfinite(f) ? f : fallback, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    // At least 1, so a texel with zero alpha, or a missing blob texture, never counts as liquid
    // even at a cutoff of 0.
    const int cutoff = std::max(1, level(inputs.Float("_Cutoff", 0.5f), 0.5f));
    // The defaults give 128 + 26 = 154, so alphas 128 to 153 are rim and 154 upwards are body. If
    // the sum passes 255, all the liquid is rim.
    const int rim = cutoff + level(inputs.Float("_EdgeWidth", 0.1f), 0.1f);
    const Color32 body = Color32::From(inputs.ColorOf("_Color", Color{0.25f, 0.6f, 1.0f, 0.8f}));
    const Color32 edge = Color32::From(inputs.ColorOf("_EdgeColor", Color{0.85f, 0.95f, 1.0f, 0.95f}));
    int sx = 0, lx = 0;
    const Color32* sceneRow = Row(scene, span.u, span.v, sx);
    const Color32* liquidRow = Row(liquid, span.u, span.v, lx);
    const int sw = scene ? scene->width() : 0, lw = liquid ? liquid->width() : 0;
    for (int i = 0; i < span.x1 - span.x0; ++i) {
        const int xs = sx + i, xl = lx + i;
        const Color32 s = sceneRow && xs >= 0 && xs < sw ? sceneRow[xs] : Color32{0, 0, 0, 0};
        const int a = liquidRow && xl >= 0 && xl < lw ? liquidRow[xl].a : 0;
        out[i] = a < cutoff ? s : PassMath::Over(a < rim ? edge : body, s);
    }
}

}  // namespace engine
