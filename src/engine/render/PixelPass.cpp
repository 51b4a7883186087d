/*
 * Gives pixel passes their inputs: property lookup with overrides, and two ways to read a texture.
 * The getters of PassInputs try the block, then the material, then settle for the caller's value.
 * SampleTexture copes with arbitrary coordinates, filters and wrap modes one pixel at a time,
 * while TexelRow recognises a span that maps one to one onto texels and returns the row itself, so
 * a pass can try it first and sample only when it gets null.
 */
#include "engine/render/PixelPass.h"

#include <algorithm>
#include <cmath>

#include "engine/render/MaterialProperties.h"
#include "engine/render/Texture.h"

namespace engine {

std::string_view PassPropertyKindName(PassPropertyKind kind) {
    switch (kind) {
        case PassPropertyKind::Float:
            return "float";
        case PassPropertyKind::Color:
            return "color";
        case PassPropertyKind::Vector:
            return "vector";
        case PassPropertyKind::Texture:
            return "texture";
    }
    return "float";
}

PassInputs::PassInputs(const MaterialProperties* material, const MaterialProperties* block,
                       const Texture* drawn, const Affine2D& pixelToWorld, int passIndex)
    : material_(material),
      block_(block),
      drawn_(drawn),
      pixelToWorld_(pixelToWorld),
      passIndex_(passIndex) {}

float PassInputs::Float(std::string_view name, float fallback) const {
    // GetFloat leaves its out argument alone when the name is unset, so `fallback` doubles as the
    // result and still holds the caller's value if both lookups miss.
    if (block_ && block_->GetFloat(name, fallback)) return fallback;
    if (material_) material_->GetFloat(name, fallback);
    return fallback;
}

Color PassInputs::ColorOf(std::string_view name, Color fallback) const {
    if (block_ && block_->GetColor(name, fallback)) return fallback;
    if (material_) material_->GetColor(name, fallback);
    return fallback;
}

Vector4 PassInputs::VectorOf(std::string_view name, Vector4 fallback) const {
    if (block_ && block_->GetVector(name, fallback)) return fallback;
    if (material_) material_->GetVector(name, fallback);
    return fallback;
}

const Texture* PassInputs::TextureOf(std::string_view name) const {
    if (name == "_MainTex") return drawn_;
    if (block_) {
        // The raw pointer outlives this temporary shared_ptr because the block still holds the
        // texture, so it must not be kept past a change to the block.
        if (auto t = block_->GetTexture(name)) return t.get();
    }
    if (material_) {
        if (auto t = material_->GetTexture(name)) return t.get();
    }
    return nullptr;
}

namespace {

// With n = 4, index -1 becomes 3 when repeating (the C++ remainder is -1, so n is added) and 0
// when clamping.
int Wrap(int i, int n, bool repeat) {
    if (repeat) {
        i %= n;
        return i < 0 ? i + n : i;
    }
    return std::clamp(i, 0, n - 1);
}

}  // namespace

Color32 SampleTexture(const Texture* texture, float u, float v) {
    if (!texture || !texture->samplePixels() || texture->width() <= 0 || texture->height() <= 0) return {};
    if (!std::isfinite(u) || !std::isfinite(v)) return {};
    const int w = texture->width(), h = texture->height();
    const bool repeat = texture->wrapMode == TextureWrapMode::Repeat;
    const Color32* px = texture->samplePixels();
    // Bounded before the casts to int below, since converting a float outside the range of int is
    // undefined.
    const float fx = std::clamp(u * static_cast<float>(w), -1.0e6f, 1.0e6f);
    const float fy = std::clamp(v * static_cast<float>(h), -1.0e6f, 1.0e6f);
    auto at = [&](int x, int y) {
        return px[static_cast<std::size_t>(Wrap(y, h, repeat)) * static_cast<std::size_t>(w) +
                  static_cast<std::size_t>(Wrap(x, w, repeat))];
    };
    if (texture->filterMode == FilterMode::Point) {
        return at(static_cast<int>(std::floor(fx)), static_cast<int>(std::floor(fy)));
    }
    // Texel centres lie at half coordinates, and the shift moves them to whole numbers. For u =
    // 0.5 and w = 4, fx is 2 and gx is 1.5, so x0 = 1 and wx = 128: texels 1 and 2 in equal parts.
    const float gx = fx - 0.5f, gy = fy - 0.5f;
    const float x0f = std::floor(gx), y0f = std::floor(gy);
    const int x0 = static_cast<int>(x0f), y0 = static_cast<int>(y0f);
    const auto wx = static_cast<std::uint32_t>((gx - x0f) * 256.0f);
    const auto wy = static_cast<std::uint32_t>((gy - y0f) * 256.0f);
    const Color32 c00 = at(x0, y0), c10 = at(x0 + 1, y0), c01 = at(x0, y0 + 1), c11 = at(x0 + 1, y0 + 1);
    auto mix = [&](std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d) {
        const std::uint32_t bottom = a * (256 - wx) + b * wx;
        const std::uint32_t top = c * (256 - wx) + d * wx;
        // Each pair of weights sums to 256, so the total is scaled by 65536 and the shift undoes
        // it; four corners of 255 give 255 again.
        return static_cast<std::uint8_t>((bottom * (256 - wy) + top * wy) >> 16);
    };
    return {mix(c00.r, c10.r, c01.r, c11.r), mix(c00.g, c10.g, c01.g, c11.g), mix(c00.b, c10.b, c01.b, c11.b),
            mix(c00.a, c10.a, c01.a, c11.a)};
}

const Color32* TexelRow(const Texture* texture, const FragmentSpan& span, int& first) {
    if (!texture || !texture->samplePixels()) return nullptr;
    const int w = texture->width(), h = texture->height();
    const double tu = static_cast<double>(span.u) * w, tv = static_cast<double>(span.v) * h;
    if (std::fabs(static_cast<double>(span.du) * w - 1.0) > 1e-4 || std::fabs(static_cast<double>(span.dv) * h) > 1e-4)
        return nullptr;
    const double fu = tu - std::floor(tu), fv = tv - std::floor(tv);
    if (std::fabs(fu - 0.5) > 0.02 || std::fabs(fv - 0.5) > 0.02) return nullptr;
    const double x = std::floor(tu), y = std::floor(tv);
    // With w = 100 and tu = 10.5 the span starts at texel 10 and may cover 90 pixels; a longer one
    // would read past the end of the row.
    if (x < 0 || y < 0 || y >= h || x + (span.x1 - span.x0) > w) return nullptr;
    first = static_cast<int>(x);
    return texture->samplePixels() + static_cast<std::ptrdiff_t>(y) * w;
}

bool PixelPass::KindOf(std::string_view name, PassPropertyKind& kind) const {
    for (const PassPropertyInfo& p : properties()) {
        if (p.name == name) {
            kind = p.kind;
            return true;
        }
    }
    return false;
}

}  // namespace engine
