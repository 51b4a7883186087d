/*
 * Turns triangles, quads and polygons into horizontal spans of pixels and blends them into a
 * render target on the CPU. Positions are snapped to 1/256 pixel and coverage is worked out in
 * integers, so shapes that share an edge neither overlap nor leave gaps there. Each shape picks
 * one span function for its texture mode, blend mode and colour kind, then calls it for its rows
 * with the attributes at the first pixel centre and their steps. Draws with a pixel pass go
 * through ShadeSpan instead, which lets the pass fill a scratch row and then blends that.
 */
#include "engine/render/Rasterizer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

// Snapped positions count 1/256 pixel, so the centre of pixel x lies at x * 256 + 128: kOne is one
// pixel, kHalf the way to its centre.
constexpr int kSubpixelBits = 8;
constexpr std::int64_t kOne = 1 << kSubpixelBits;
constexpr std::int64_t kHalf = kOne / 2;
// Bounds snapped values to 2.56e8, so the products of two coordinate differences in the area and
// edge sums stay far inside 64 bits.
constexpr float kMaxCoordinate = 1.0e6f;

// Divides by 255 and rounds, without a division, for products of two bytes (0 to 65025). 128 * 255
// = 32640 becomes 32768, then (32768 + 128) >> 8 = 128.
inline std::uint32_t Div255(std::uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// C++ division truncates towards zero, so a negative quotient with a remainder is moved down by
// one: -7 / 2 gives -3 and the result is -4. Pixel bounds left of or below the origin depend on
// this.
inline std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {  // b > 0
    std::int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}
// Rounds up by flooring the negated value: for 7 and 2, FloorDiv(-7, 2) is -4, so the result is 4.
// The divisor must be positive here too.
inline std::int64_t CeilDiv(std::int64_t a, std::int64_t b) {
    return -FloorDiv(-a, b);
}

// Half away from zero, without the library call.
inline std::int64_t RoundToInt64(double x) {
    // The cast truncates towards zero, so negative values are negated first: -2.5 becomes 3.0,
    // then -3.
    return x >= 0 ? static_cast<std::int64_t>(x + 0.5) : -static_cast<std::int64_t>(-x + 0.5);
}

// Converts a pixel coordinate to 1/256 units: 1.5 becomes 384. The clamp does not stop a NaN, so
// callers reject positions that are not finite first.
inline std::int64_t Snap(float v) {
    v = std::clamp(v, -kMaxCoordinate, kMaxCoordinate);
    return RoundToInt64(static_cast<double>(v) * static_cast<double>(kOne));
}

// Reinterprets the four bytes as one word. The arithmetic below takes red from the lowest byte and
// alpha from the highest, which holds on a little-endian machine.
inline std::uint32_t Pack(Color32 c) {
    return std::bit_cast<std::uint32_t>(c);
}
inline Color32 Unpack(std::uint32_t v) {
    return std::bit_cast<Color32>(v);
}

// Weighted mix of two packed pixels, f/256 of b.
[[gnu::always_inline]] inline std::uint32_t Mix(std::uint32_t a, std::uint32_t b, std::uint32_t f) {
    // The weights add up to 256 and red and blue are mixed in one multiplication. Each lane peaks
    // at 255 * 256 = 65280, so it never carries into its neighbour. With f = 0 the result is
    // exactly a.
    const std::uint32_t g = 256 - f;
    std::uint32_t rb = (((a & 0xFF00FFu) * g + (b & 0xFF00FFu) * f) >> 8) & 0xFF00FFu;
    std::uint32_t ag = ((((a >> 8) & 0xFF00FFu) * g + ((b >> 8) & 0xFF00FFu) * f) >> 8) & 0xFF00FFu;
    return rb | (ag << 8);
}

#if defined(__SSE2__)
// SSE2 forms of the pixel arithmetic; they give exactly the results of the scalar forms.
[[gnu::always_inline]] inline __m128i Widen(std::uint32_t c) {
    // Spreads the four bytes over the low four 16-bit lanes, red in lane 0 and alpha in lane 3,
    // leaving room for products.
    return _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(c)), _mm_setzero_si128());
}
[[gnu::always_inline]] inline std::uint32_t Narrow(__m128i v) {
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(v, _mm_setzero_si128())));
}
// (x + 128 + ((x + 128) >> 8)) >> 8 on each 16-bit lane.
[[gnu::always_inline]] inline __m128i Div255x8(__m128i x) {
    // A lane holds at most 255 * 255 = 65025. With 128 and then its own high byte added it reaches
    // 65407, which still fits 16 unsigned bits.
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}
#endif

// Bilinear mix of four texels: first between the rows (by fy), then between the columns (by fx).
[[gnu::always_inline]] inline std::uint32_t Bilerp(std::uint32_t c00, std::uint32_t c10, std::uint32_t c01,
                                                   std::uint32_t c11, std::uint32_t fx, std::uint32_t fy) {
#if defined(__SSE2__)
    // The left texel sits in the low half and the right one in the high half, so one
    // multiplication per row mixes both columns between the rows.
    const __m128i row0 = _mm_unpacklo_epi64(Widen(c00), Widen(c10));
    const __m128i row1 = _mm_unpacklo_epi64(Widen(c01), Widen(c11));
    const __m128i columns =
        _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(row0, _mm_set1_epi16(static_cast<short>(256 - fy))),
                                     _mm_mullo_epi16(row1, _mm_set1_epi16(static_cast<short>(fy)))),
                       8);
    const __m128i wx = _mm_unpacklo_epi64(_mm_set1_epi16(static_cast<short>(256 - fx)),
                                          _mm_set1_epi16(static_cast<short>(fx)));
    // After weighting, the right column is shifted down by eight bytes and added to the left one.
    // Narrow reads only the low four lanes, so what remains in the upper half does not matter.
    // Both stages drop their low 8 bits just as Mix does, which keeps the two forms equal.
    __m128i h = _mm_mullo_epi16(columns, wx);
    h = _mm_srli_epi16(_mm_add_epi16(h, _mm_srli_si128(h, 8)), 8);
    return Narrow(h);
#else
    return Mix(Mix(c00, c01, fy), Mix(c10, c11, fy), fx);
#endif
}

// Texture coordinates are 16.16 fixed point in texel units.
constexpr int kFracBits = 16;
constexpr std::int32_t kFixedOne = 1 << kFracBits;

// The clamp keeps the result in 32 bits: 32000 * 65536 = 2097152000, just below the limit of
// 2147483647. Steps per pixel go through the same conversion.
inline std::int32_t ToFixed(double texels) {
    return static_cast<std::int32_t>(RoundToInt64(std::clamp(texels, -32000.0, 32000.0) * kFixedOne));
}

// Reads texels at any coordinate by wrapping or clamping it. It only points at the texture's
// pixels, so it must not outlive them. The size stays at least 1, which the modulo, the clamp and
// the divisions in ShadeSpan rely on.
struct Sampler {
    const Color32* pixels = nullptr;
    int w = 1;
    int h = 1;
    bool repeat = false;

    [[gnu::always_inline]] int X(int x) const {
        // The remainder takes the sign of x, so negative ones are shifted up: with w = 4, x = -1
        // gives -1 and then 3, the last column.
        if (repeat) {
            x %= w;
            return x < 0 ? x + w : x;
        }
        return std::clamp(x, 0, w - 1);
    }
    [[gnu::always_inline]] int Y(int y) const {
        if (repeat) {
            y %= h;
            return y < 0 ? y + h : y;
        }
        return std::clamp(y, 0, h - 1);
    }
    std::uint32_t Load(int x, int y) const {
        return Pack(
            pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)]);
    }
    // The right shift floors negative coordinates too, so -0.25 texels falls in column -1 and is
    // then wrapped or clamped, not folded into column 0.
    [[gnu::always_inline]] std::uint32_t Nearest(std::int64_t u, std::int64_t v) const {
        return Load(X(static_cast<int>(u >> kFracBits)), Y(static_cast<int>(v >> kFracBits)));
    }
    [[gnu::always_inline]] std::uint32_t Bilinear(std::int64_t u, std::int64_t v) const {
        // Texel centres lie at halves, so half a texel is taken off before splitting into index
        // and weight. At u = 2.75 this leaves 2.25: columns 2 and 3, with fx = 64, a quarter of
        // column 3.
        const std::int64_t fu = u - kFixedOne / 2, fv = v - kFixedOne / 2;
        const int x0 = static_cast<int>(fu >> kFracBits), y0 = static_cast<int>(fv >> kFracBits);
        const auto fx = static_cast<std::uint32_t>((fu >> (kFracBits - 8)) & 0xFF);
        const auto fy = static_cast<std::uint32_t>((fv >> (kFracBits - 8)) & 0xFF);
        // Each neighbour is wrapped or clamped by itself, so past the last column the mix is with
        // the first one when repeating and with the same one when clamping.
        const int xa = X(x0), xb = X(x0 + 1);
        const Color32* rowA = pixels + static_cast<std::ptrdiff_t>(Y(y0)) * w;
        const Color32* rowB = pixels + static_cast<std::ptrdiff_t>(Y(y0 + 1)) * w;
        return Bilerp(Pack(rowA[xa]), Pack(rowA[xb]), Pack(rowB[xa]), Pack(rowB[xb]), fx, fy);
    }
};

enum class TexMode { None, Nearest, Bilinear };

// One row's worth of work. The row pointers stand at column 0 of the target row, not at x0, so
// pixels are indexed by their column. Texture coordinates are 16.16 texels held in 64 bits, so
// stepping them along a row cannot overflow.
struct SpanInput {
    Color32* row;
    std::uint8_t* stencilRow;   // null without a stencil state
    int x0, x1;                 // pixels [x0, x1)
    std::int64_t u, v, du, dv;  // at the first pixel centre, and per pixel
    float r, g, b, a;           // vertex colour 0..255 at the first pixel centre
    float dr, dg, db, da;
};

struct SpanConfig {
    const Sampler* sampler;
    const StencilState* stencil;
    std::uint32_t writeCutoff;  // source alpha must exceed this to write the stencil
};

// Straight-alpha "over", two channels at a time; the same rounding as Div255 on each channel.
[[gnu::always_inline]] inline std::uint32_t Over(std::uint32_t s, std::uint32_t d) {
    // Clear and solid sources need no arithmetic. Otherwise a red of 200 at alpha 128 over 100
    // gives (200 * 128 + 100 * 127) / 255 = 150, and alpha 128 over alpha 128 gives (255 * 128 +
    // 128 * 127) / 255 = 192.
    const std::uint32_t a = s >> 24;
    if (a == 0) return d;
    if (a == 255) return s;
#if defined(__SSE2__)
    // The source alpha lane counts as 255, so the result's alpha is a + dst.a * (1 - a).
    const __m128i src = _mm_or_si128(Widen(s), _mm_set_epi16(0, 0, 0, 0, 255, 0, 0, 0));
    const __m128i alpha = _mm_set1_epi16(static_cast<short>(a));
    const __m128i inverse = _mm_set1_epi16(static_cast<short>(255 - a));
    return Narrow(Div255x8(_mm_add_epi16(_mm_mullo_epi16(src, alpha), _mm_mullo_epi16(Widen(d), inverse))));
#else
    const std::uint32_t ia = 255 - a;
    // The constant adds the rounding 128 to both lanes at once. A lane reaches at most 65407
    // including the second addition, so red cannot spill into blue.
    std::uint32_t rb = (s & 0xFF00FFu) * a + (d & 0xFF00FFu) * ia + 0x800080u;
    rb = ((rb + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
    // Green with alpha: the source alpha lane counts as 255, so the result is a + dst.a * (1 - a).
    std::uint32_t ga = (((s >> 8) & 0xFFu) | 0xFF0000u) * a + ((d >> 8) & 0xFF00FFu) * ia + 0x800080u;
    ga = ((ga + ((ga >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
    return rb | (ga << 8);
#endif
}

// Multiplies a packed texel by a colour, channel by channel, rounding each. A colour channel of
// 255 leaves the texel's channel as it was.
inline std::uint32_t Modulate(std::uint32_t t, std::uint32_t cr, std::uint32_t cg, std::uint32_t cb,
                              std::uint32_t ca) {
    return Div255((t & 0xFF) * cr) | (Div255(((t >> 8) & 0xFF) * cg) << 8) |
           (Div255(((t >> 16) & 0xFF) * cb) << 16) | (Div255((t >> 24) * ca) << 24);
}

// Combines one source pixel with the target by a mode fixed at compile time, so the span loops
// carry no switch per pixel. Additive and Multiply leave the target's alpha alone; the other modes
// write it.
template <BlendMode B>
inline void BlendPixel(Color32& dst, std::uint32_t src) {
    if constexpr (B == BlendMode::Opaque) {
        dst = Unpack(src);
    } else if constexpr (B == BlendMode::Alpha) {
        dst = Unpack(Over(src, Pack(dst)));
    } else {
        const Color32 s = Unpack(src);
        Color32& d = dst;
        const std::uint32_t a = s.a;
        if constexpr (B == BlendMode::Additive) {
            if (a == 0) return;
            d.r = static_cast<std::uint8_t>(std::min(255u, d.r + Div255(s.r * a)));
            d.g = static_cast<std::uint8_t>(std::min(255u, d.g + Div255(s.g * a)));
            d.b = static_cast<std::uint8_t>(std::min(255u, d.b + Div255(s.b * a)));
        } else if constexpr (B == BlendMode::Multiply) {
            if (a == 0) return;
            // Fades the factor towards white as alpha falls, so a clear source changes nothing. A
            // black source at alpha 128 gives the factor 127, which takes a target red of 200 to
            // 100.
            const std::uint32_t keep = 255 * (255 - a);
            d.r = static_cast<std::uint8_t>(Div255(d.r * Div255(s.r * a + keep)));
            d.g = static_cast<std::uint8_t>(Div255(d.g * Div255(s.g * a + keep)));
            d.b = static_cast<std::uint8_t>(Div255(d.b * Div255(s.b * a + keep)));
        } else {  // Premultiplied
            // Only an all-zero pixel can be skipped: a premultiplied colour with zero alpha still
            // adds its light. The sums are capped because such a colour may exceed its alpha.
            if (src == 0) return;
            const std::uint32_t ia = 255 - a;
            d.r = static_cast<std::uint8_t>(std::min(255u, s.r + Div255(d.r * ia)));
            d.g = static_cast<std::uint8_t>(std::min(255u, s.g + Div255(d.g * ia)));
            d.b = static_cast<std::uint8_t>(std::min(255u, s.b + Div255(d.b * ia)));
            d.a = static_cast<std::uint8_t>(std::min(255u, a + Div255(d.a * ia)));
        }
    }
}

// Compares only the bits in readMask, on both sides, so the other bits of the stencil can serve
// another use without affecting this test.
inline bool StencilPasses(const StencilState& st, std::uint8_t value) {
    const std::uint8_t lhs = value & st.readMask, rhs = st.ref & st.readMask;
    switch (st.compare) {
        case StencilState::Compare::Always:
            return true;
        case StencilState::Compare::Equal:
            return lhs == rhs;
        case StencilState::Compare::NotEqual:
            return lhs != rhs;
    }
    return true;
}

// The stencil test of one pixel of colour `s` and the stencil write it makes; true when its colour is to
// be blended.
[[gnu::always_inline]] inline bool StencilLetsThrough(const StencilState& st, std::uint32_t writeCutoff,
                                                      std::uint8_t& value, std::uint32_t s) {
    // A failed test leaves the stencil as it was. A passed one may write it even when colour
    // writing is off, which is how a shape can draw only into the mask.
    if (!StencilPasses(st, value)) return false;
    // Alpha must be strictly above the cutoff, so fully clear pixels never mark the stencil. Bits
    // outside writeMask survive: value 0xF3 with mask 0x0F and write value 0x05 becomes 0xF5.
    if (st.write && (s >> 24) > writeCutoff)
        value = static_cast<std::uint8_t>((value & ~st.writeMask) | (st.writeValue & st.writeMask));
    return st.colorWrite;
}

// The pixels t in [t0, t1) of a span for which start + t * step stays in [lo, hi).
void Restrict(std::int64_t start, std::int64_t step, std::int64_t lo, std::int64_t hi, std::int64_t& t0,
              std::int64_t& t1) {
    // A coordinate that does not move is inside for the whole span or for none of it, and there is
    // no step to divide by.
    if (step == 0) {
        if (start < lo || start >= hi) t1 = t0;
        return;
    }
    std::int64_t a, b;
    if (step > 0) {
        // Rising: both ends are the first t that reaches a limit. With start -3, step 2 and limits
        // 0 and 5, a = 2 and b = 4, where the values are 1 and 3.
        a = CeilDiv(lo - start, step);
        b = CeilDiv(hi - start, step);
    } else {
        // Falling: the upper limit is left first. With start 10, step -3 and limits 0 and 8, a = 1
        // and b = 4, where the values are 7, 4 and 1.
        a = FloorDiv(start - hi, -step) + 1;
        b = FloorDiv(start - lo, -step) + 1;
    }
    // The range only shrinks, so calling this for u and then for v leaves the pixels good for
    // both. An empty result has t1 at or below t0, and callers must test for that.
    t0 = std::max(t0, a);
    t1 = std::min(t1, std::max(b, t0));
}

#if defined(__SSE2__)
// The common inner loop of transformed pictures: bilinear samples wholly inside the texture, one
// colour, alpha blending, no stencil. Same results as the general span, fewer steps per pixel.
void BilinearOverRun(Color32* dst, int n, std::int64_t u, std::int64_t v, std::int64_t du, std::int64_t dv,
                     const Color32* texels, std::ptrdiff_t stride, std::uint32_t tint) {
    const bool white = tint == 0xFFFFFFFFu;
    const __m128i zero = _mm_setzero_si128();
    const __m128i tint16 = Widen(tint);
    const __m128i alphaLane = _mm_set_epi16(0, 0, 0, 0, 255, 0, 0, 0);
    constexpr std::int64_t half = kFixedOne / 2;
    for (int i = 0; i < n; ++i, u += du, v += dv) {
        const std::int64_t fu = u - half, fv = v - half;
        // Points at the lower-index corner of the 2 by 2 block. The caller must have restricted
        // the run so that the next column and the next row exist, since nothing is clamped here.
        const Color32* p = texels + static_cast<std::ptrdiff_t>(fv >> kFracBits) * stride + (fu >> kFracBits);
        std::uint64_t r0, r1;
        // Loads two neighbouring texels at once; memcpy puts no demand on the alignment of p.
        std::memcpy(&r0, p, 8);
        std::memcpy(&r1, p + stride, 8);
        __m128i s16;
        // Four equal texels mix to themselves whatever the weights, so flat areas skip the
        // arithmetic: solid ones are copied when untinted and clear ones are passed over.
        if (r0 == r1 && static_cast<std::uint32_t>(r0) == static_cast<std::uint32_t>(r0 >> 32)) {
            const auto texel = static_cast<std::uint32_t>(r0);
            if (white && (texel >> 24) == 255) {
                dst[i] = Unpack(texel);
                continue;
            }
            if ((texel >> 24) == 0) continue;
            s16 = Widen(texel);
        } else {
            const auto fx = static_cast<short>((fu >> (kFracBits - 8)) & 0xFF);
            const auto fy = static_cast<short>((fv >> (kFracBits - 8)) & 0xFF);
            const __m128i row0 =
                _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), zero);
            const __m128i row1 =
                _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + stride)), zero);
            const __m128i columns = _mm_srli_epi16(
                _mm_add_epi16(_mm_mullo_epi16(row0, _mm_set1_epi16(static_cast<short>(256 - fy))),
                              _mm_mullo_epi16(row1, _mm_set1_epi16(fy))),
                8);
            const __m128i wx =
                _mm_unpacklo_epi64(_mm_set1_epi16(static_cast<short>(256 - fx)), _mm_set1_epi16(fx));
            const __m128i h = _mm_mullo_epi16(columns, wx);
            s16 = _mm_srli_epi16(_mm_add_epi16(h, _mm_srli_si128(h, 8)), 8);
        }
        // Tinting comes after the mix, as in Span, because rounding in another order would give
        // other values than the general loop.
        if (!white) s16 = Div255x8(_mm_mullo_epi16(s16, tint16));
        const int a = _mm_extract_epi16(s16, 3);
        if (a == 0) continue;
        if (a == 255) {
            dst[i] = Unpack(Narrow(s16));
            continue;
        }
        // With its alpha lane raised to 255, the source contributes exactly its alpha there, and
        // one formula serves all four channels.
        const __m128i src = _mm_or_si128(s16, alphaLane);
        const __m128i mixed =
            _mm_add_epi16(_mm_mullo_epi16(src, _mm_set1_epi16(static_cast<short>(a))),
                          _mm_mullo_epi16(Widen(Pack(dst[i])), _mm_set1_epi16(static_cast<short>(255 - a))));
        dst[i] = Unpack(Narrow(Div255x8(mixed)));
    }
}
#endif

// Draws one row of pixels. Texture mode, blend mode and whether colours vary are template
// parameters, so each instance keeps only the steps it needs. It first finds the part of the row
// where texels can be read directly, and sends the rest through the sampler.
template <TexMode T, BlendMode B, bool Varying>
void Span(const SpanInput& in, const SpanConfig& cfg) {
    std::int64_t u = in.u, v = in.v;
    // Vertex colours step in 16.16 fixed point; the 0.5 rounds to the nearest level.
    auto fixedColor = [](float c) {
        // 127.6 is stored as 128.1 in 16.16, so dropping the fraction later yields 128.
        return static_cast<std::int32_t>(std::clamp(c, 0.0f, 255.0f) * 65536.0f + 32768.0f);
    };
    auto fixedStep = [](float d) {
        return static_cast<std::int32_t>(std::clamp(d, -255.0f, 255.0f) * 65536.0f);
    };
    std::int32_t r = fixedColor(in.r), g = fixedColor(in.g), b = fixedColor(in.b), a = fixedColor(in.a);
    const std::int32_t dr = fixedStep(in.dr), dg = fixedStep(in.dg), db = fixedStep(in.db),
                       da = fixedStep(in.da);
    std::uint32_t cr = static_cast<std::uint32_t>(r >> 16), cg = static_cast<std::uint32_t>(g >> 16);
    std::uint32_t cb = static_cast<std::uint32_t>(b >> 16), ca = static_cast<std::uint32_t>(a >> 16);
    // Multiplying by white changes nothing, so it is skipped. Varying colours are never treated as
    // white, even if the first pixel happens to be.
    const bool white = !Varying && cr == 255 && cg == 255 && cb == 255 && ca == 255;
    const std::uint32_t flat = cr | (cg << 8) | (cb << 16) | (ca << 24);
    const StencilState* st = in.stencilRow ? cfg.stencil : nullptr;
    if constexpr (T == TexMode::None && !Varying && (B == BlendMode::Alpha || B == BlendMode::Opaque)) {
        // A flat opaque colour over the row (panels, backgrounds) is a plain fill.
        if (!st && (ca == 255 || B == BlendMode::Opaque)) {
            std::fill(in.row + in.x0, in.row + in.x1, Unpack(flat));
            return;
        }
    }
    const Sampler& sampler = *cfg.sampler;

    // Where every texel fetched lies inside the texture, the sampler needs no clamping.
    std::int64_t fastBegin = 0, fastEnd = 0;
    if constexpr (T != TexMode::None) {
        // A repeating texture keeps an empty fast range, so all its pixels go through the sampler
        // and wrap.
        if (!sampler.repeat) {
            fastEnd = in.x1 - in.x0;
            if constexpr (T == TexMode::Bilinear) {
                const std::int64_t half = kFixedOne / 2;
                // Bilinear reads the next texel as well, so the corner may be at most the last but
                // one: the limit is w - 1, not w. A texture one texel wide or high gets an empty
                // range.
                Restrict(u - half, in.du, 0, static_cast<std::int64_t>(sampler.w - 1) << kFracBits, fastBegin,
                         fastEnd);
                Restrict(v - half, in.dv, 0, static_cast<std::int64_t>(sampler.h - 1) << kFracBits, fastBegin,
                         fastEnd);
            } else {
                Restrict(u, in.du, 0, static_cast<std::int64_t>(sampler.w) << kFracBits, fastBegin, fastEnd);
                Restrict(v, in.dv, 0, static_cast<std::int64_t>(sampler.h) << kFracBits, fastBegin, fastEnd);
            }
        }
        // Restrict counted from the start of the span; from here on the range is in target
        // columns.
        fastBegin += in.x0;
        fastEnd += in.x0;
    }
    const Color32* texels = sampler.pixels;
    const std::ptrdiff_t stride = sampler.w;
#if defined(__SSE2__)
    // Columns are never negative after clipping, so -1 matches none and the loop below then runs
    // over the whole span.
    std::int64_t fastSkip = -1;  // the interior is done by the fast run
    if constexpr (T == TexMode::Bilinear && B == BlendMode::Alpha && !Varying) {
        if (!st && fastEnd > fastBegin) {
            // The run starts k pixels into the span, so its coordinates are moved on by k steps.
            // Pixels before and after it are left to the loop below.
            const std::int64_t k = fastBegin - in.x0;
            BilinearOverRun(in.row + fastBegin, static_cast<int>(fastEnd - fastBegin), u + k * in.du,
                            v + k * in.dv, in.du, in.dv, texels, stride, flat);
            fastSkip = fastBegin;
        }
    }
#endif

    for (int x = in.x0; x < in.x1; ++x) {
#if defined(__SSE2__)
        if (x == fastSkip) {
            const std::int64_t skipped = fastEnd - fastBegin;
            // Stops one short because the loop adds the last step: for a run from 3 to 10, x
            // becomes 9 and then 10. Colours need no such jump, as this path is only taken with a
            // single colour.
            x += static_cast<int>(skipped) - 1;
            u += skipped * in.du;
            v += skipped * in.dv;
            continue;
        }
#endif
        // The coordinates are saved and stepped before anything can leave the iteration, so a
        // pixel rejected by the stencil does not shift the ones after it.
        const std::int64_t su = u, sv = v;
        u += in.du;
        v += in.dv;
        if constexpr (Varying) {
            // Rounded steps can carry a channel slightly past its ends, and an unclamped value
            // would spill into the neighbouring channel when packed.
            cr = static_cast<std::uint32_t>(std::clamp(r >> 16, 0, 255));
            cg = static_cast<std::uint32_t>(std::clamp(g >> 16, 0, 255));
            cb = static_cast<std::uint32_t>(std::clamp(b >> 16, 0, 255));
            ca = static_cast<std::uint32_t>(std::clamp(a >> 16, 0, 255));
            r += dr;
            g += dg;
            b += db;
            a += da;
        }
        std::uint32_t s;
        if constexpr (T == TexMode::None) {
            s = Varying ? (cr | (cg << 8) | (cb << 16) | (ca << 24)) : flat;
        } else {
            const bool inside = x >= fastBegin && x < fastEnd;
            if constexpr (T == TexMode::Nearest) {
                if (inside) {
                    s = Pack(
                        texels[static_cast<std::ptrdiff_t>(sv >> kFracBits) * stride + (su >> kFracBits)]);
                } else {
                    s = sampler.Nearest(su, sv);
                }
            } else {
                if (inside) {
                    const std::int64_t fu = su - kFixedOne / 2, fv = sv - kFixedOne / 2;
                    const Color32* p =
                        texels + static_cast<std::ptrdiff_t>(fv >> kFracBits) * stride + (fu >> kFracBits);
                    const std::uint32_t c00 = Pack(p[0]), c10 = Pack(p[1]), c01 = Pack(p[stride]),
                                        c11 = Pack(p[stride + 1]);
                    // Equal texels need no weights, and the mix would return the same value.
                    if (c00 == c10 && c00 == c01 && c00 == c11) {
                        s = c00;
                    } else {
                        s = Bilerp(c00, c10, c01, c11,
                                   static_cast<std::uint32_t>((fu >> (kFracBits - 8)) & 0xFF),
                                   static_cast<std::uint32_t>((fv >> (kFracBits - 8)) & 0xFF));
                    }
                } else {
                    s = sampler.Bilinear(su, sv);
                }
            }
            if (!white) s = Modulate(s, cr, cg, cb, ca);
        }
        if constexpr (B == BlendMode::Premultiplied) {
            // The alpha already contains ca at this point, so it is multiplied by 255 and stays,
            // while the three colour channels are scaled.
            if (ca != 255) s = Modulate(s, ca, ca, ca, 255);  // a premultiplied colour fades with its alpha
        }
        if (st && !StencilLetsThrough(*st, cfg.writeCutoff, in.stencilRow[x], s)) continue;
        BlendPixel<B>(in.row[x], s);
    }
}

// One texel per pixel along a row, nearest, white, no stencil: the common case of pictures drawn 1:1.
bool RowCopy(BlendMode blend, Color32* dst, const Color32* src, int n) {
    // Opaque pixels replace the target whole, including their alpha.
    if (blend == BlendMode::Opaque) {
        std::copy(src, src + n, dst);
        return true;
    }
    if (blend == BlendMode::Alpha) {
        int i = 0;
#if defined(__SSE2__)
        // Four at a time where they are all opaque (copied) or all clear (skipped).
        const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
        for (; i + 4 <= n; i += 4) {
            const __m128i s4 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
            const __m128i a4 = _mm_and_si128(s4, alpha);
            // Each compared pixel yields four mask bits, so 0xFFFF means all four match. Groups
            // that are neither all solid nor all clear go through Over one by one, which gives the
            // same result as the plain loop.
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(a4, alpha)) == 0xFFFF) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), s4);
            } else if (_mm_movemask_epi8(_mm_cmpeq_epi32(a4, _mm_setzero_si128())) != 0xFFFF) {
                for (int k = i; k < i + 4; ++k) dst[k] = Unpack(Over(Pack(src[k]), Pack(dst[k])));
            }
        }
#endif
        for (; i < n; ++i) dst[i] = Unpack(Over(Pack(src[i]), Pack(dst[i])));
        return true;
    }
    // Nothing has been drawn for the other modes. DrawQuad checks the mode before it chooses this
    // path.
    return false;
}

// A pass's colours for one span, laid over the row by the pass's blend mode with the stencil as in Span.
template <BlendMode B>
void BlendShaded(const SpanInput& in, const SpanConfig& cfg, const Color32* src) {
    const StencilState* st = in.stencilRow ? cfg.stencil : nullptr;
    for (int x = in.x0; x < in.x1; ++x) {
        // The pass's colours start at index 0 for the span's first pixel, while the target row is
        // indexed by column.
        const std::uint32_t s = Pack(src[x - in.x0]);
        if (st && !StencilLetsThrough(*st, cfg.writeCutoff, in.stencilRow[x], s)) continue;
        BlendPixel<B>(in.row[x], s);
    }
}

// Kept out of line: the built-in spans' loops should not pay for it.
[[gnu::noinline]] void ShadeSpan(const SpanInput& in, const SpanConfig& cfg, const PassInputs& inputs,
                                 const PixelPass& pass,
               std::int64_t y, int targetWidth, int targetHeight, std::vector<Color32>& scratch) {
    const int n = in.x1 - in.x0;
    if (n <= 0) return;
    // The buffer only grows, and the rasterizer keeps it between spans, so a shape does not
    // allocate for every row.
    if (scratch.size() < static_cast<std::size_t>(n)) scratch.resize(static_cast<std::size_t>(n));
    // Back from texel fixed point to texture coordinates.
    const double toU = 1.0 / (static_cast<double>(kFixedOne) * cfg.sampler->w);
    const double toV = 1.0 / (static_cast<double>(kFixedOne) * cfg.sampler->h);
    auto channel = [](float c) { return static_cast<std::uint8_t>(std::clamp(c, 0.0f, 255.0f) + 0.5f); };
    FragmentSpan f;
    f.x0 = in.x0;
    f.x1 = in.x1;
    f.y = static_cast<int>(y);
    f.u = static_cast<float>(static_cast<double>(in.u) * toU);
    f.v = static_cast<float>(static_cast<double>(in.v) * toV);
    f.du = static_cast<float>(static_cast<double>(in.du) * toU);
    f.dv = static_cast<float>(static_cast<double>(in.dv) * toV);
    // The pass receives a single colour for the span, the one at its first pixel centre.
    f.color = {channel(in.r), channel(in.g), channel(in.b), channel(in.a)};
    f.targetWidth = targetWidth;
    f.targetHeight = targetHeight;
    pass.Shade(inputs, f, scratch.data());
    // The blend mode comes from the pass, not from the draw state, and Shade must have filled the
    // buffer before it is blended.
    switch (pass.blendOfPass(inputs.passIndex())) {
        case BlendMode::Alpha:
            return BlendShaded<BlendMode::Alpha>(in, cfg, scratch.data());
        case BlendMode::Additive:
            return BlendShaded<BlendMode::Additive>(in, cfg, scratch.data());
        case BlendMode::Multiply:
            return BlendShaded<BlendMode::Multiply>(in, cfg, scratch.data());
        case BlendMode::Opaque:
            return BlendShaded<BlendMode::Opaque>(in, cfg, scratch.data());
        case BlendMode::Premultiplied:
            return BlendShaded<BlendMode::Premultiplied>(in, cfg, scratch.data());
    }
}

using SpanFn = void (*)(const SpanInput&, const SpanConfig&);

// Turns the run-time blend mode into a compiled instance of Span. Together with PickSpan it is
// called once per shape, so no row or pixel has to decide again.
template <TexMode T, bool V>
SpanFn PickBlend(BlendMode b) {
    switch (b) {
        case BlendMode::Alpha:
            return &Span<T, BlendMode::Alpha, V>;
        case BlendMode::Additive:
            return &Span<T, BlendMode::Additive, V>;
        case BlendMode::Multiply:
            return &Span<T, BlendMode::Multiply, V>;
        case BlendMode::Opaque:
            return &Span<T, BlendMode::Opaque, V>;
        case BlendMode::Premultiplied:
            return &Span<T, BlendMode::Premultiplied, V>;
    }
    return &Span<T, BlendMode::Alpha, V>;
}

SpanFn PickSpan(TexMode t, BlendMode b, bool varying) {
    switch (t) {
        case TexMode::None:
            return varying ? PickBlend<TexMode::None, true>(b) : PickBlend<TexMode::None, false>(b);
        case TexMode::Nearest:
            return varying ? PickBlend<TexMode::Nearest, true>(b) : PickBlend<TexMode::Nearest, false>(b);
        case TexMode::Bilinear:
            return varying ? PickBlend<TexMode::Bilinear, true>(b) : PickBlend<TexMode::Bilinear, false>(b);
    }
    return PickBlend<TexMode::None, false>(b);
}

// The line E(x, y) = A * x + B * y + C in snapped units. E is zero on the line and positive to the
// left of its direction, which is the inside of a counter-clockwise triangle.
struct Edge {
    std::int64_t A, B, C;
    std::int64_t threshold;  // E >= threshold is inside
};

// Centres exactly on an edge belong to the triangle only for left and top edges. Two triangles
// sharing an edge run along it in opposite directions, so exactly one of them owns those pixels. E
// is an integer, so a threshold of 1 means strictly inside.
Edge MakeEdge(std::int64_t px, std::int64_t py, std::int64_t qx, std::int64_t qy) {
    const std::int64_t dx = qx - px, dy = qy - py;
    const bool topLeft = dy < 0 || (dy == 0 && dx < 0);
    return {-dy, dx, dy * px - dx * py, topLeft ? 0 : 1};
}

}  // namespace

Rasterizer::Rasterizer(RenderTexture& target) : target_(target) {}

namespace {

// A texture that has no pixels to sample counts as no texture, and the shape is drawn in its
// vertex colour alone.
TexMode ModeOf(const Texture* texture) {
    if (!texture || !texture->samplePixels()) return TexMode::None;
    return texture->filterMode == FilterMode::Point ? TexMode::Nearest : TexMode::Bilinear;
}

// What a pass reads in this draw; none for the built-in drawing.
std::optional<PassInputs> Inputs(const Rasterizer::State& state, const Texture* texture) {
    if (!state.pass || !state.pass->pass) return std::nullopt;
    return PassInputs(state.pass->material, state.pass->block, texture, state.pass->pixelToWorld,
                      state.pass->index);
}

// Without a texture the defaults stay, a null pointer and a size of 1. The pointer is then not
// read, because ModeOf has chosen TexMode::None for the same texture.
Sampler SamplerOf(const Texture* texture) {
    Sampler s;
    if (!texture) return s;
    s.pixels = texture->samplePixels();
    s.w = std::max(texture->width(), 1);
    s.h = std::max(texture->height(), 1);
    s.repeat = texture->wrapMode == TextureWrapMode::Repeat;
    return s;
}

}  // namespace

// Without indices each three vertices in order make a triangle, and leftovers are ignored: 7
// vertices give 2 triangles.
void Rasterizer::DrawTriangles(const State& state, const Texture* texture,
                               std::span<const DrawVertex> vertices, std::span<const std::uint32_t> indices) {
    if (indices.empty()) {
        for (std::size_t i = 0; i + 2 < vertices.size(); i += 3) {
            DrawTriangle(state, texture, vertices[i], vertices[i + 1], vertices[i + 2]);
        }
        return;
    }
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // A triangle naming a vertex that does not exist is skipped and the rest are still drawn.
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        DrawTriangle(state, texture, vertices[a], vertices[b], vertices[c]);
    }
}

// Finds for each row the range of columns inside all three edges, then draws it as a span. Edges
// and attributes both use the snapped positions, so the texture stays aligned with the pixels
// covered.
void Rasterizer::DrawTriangle(const State& state, const Texture* texture, const DrawVertex& va,
                              const DrawVertex& vb, const DrawVertex& vc) {
    const DrawVertex* v[3] = {&va, &vb, &vc};
    for (const DrawVertex* p : v) {
        if (!std::isfinite(p->position.x) || !std::isfinite(p->position.y)) return;
    }
    std::int64_t X[3], Y[3];
    for (int i = 0; i < 3; ++i) {
        X[i] = Snap(v[i]->position.x);
        Y[i] = Snap(v[i]->position.y);
    }
    // Twice the signed area. Zero also catches triangles that collapse only after snapping, and it
    // returns before the attribute planes divide by the same quantity.
    std::int64_t area = (X[1] - X[0]) * (Y[2] - Y[0]) - (Y[1] - Y[0]) * (X[2] - X[0]);
    if (area == 0) return;
    if (area < 0) {  // make it counter-clockwise
        // Vertices and snapped positions are swapped together, so each corner keeps its own
        // texture coordinates and colour.
        std::swap(v[1], v[2]);
        std::swap(X[1], X[2]);
        std::swap(Y[1], Y[2]);
        area = -area;
    }
    const int tw = target_.width(), th = target_.height();
    RectInt clip = RectInt::Intersect(state.clip, {0, 0, tw, th});
    if (clip.empty()) return;

    // Pixel rows and columns whose centres may be inside.
    const std::int64_t minX = std::min({X[0], X[1], X[2]}), maxX = std::max({X[0], X[1], X[2]});
    const std::int64_t minY = std::min({Y[0], Y[1], Y[2]}), maxY = std::max({Y[0], Y[1], Y[2]});
    // Looks for centres, not pixel borders: a left end at 2.25 is 576, and (576 - 128) / 256
    // rounds up to 2, whose centre is 2.5. A right end at 5.25 rounds down to column 4.
    const std::int64_t pxMin = std::max<std::int64_t>(clip.x, CeilDiv(minX - kHalf, kOne));
    const std::int64_t pxMax = std::min<std::int64_t>(clip.xMax() - 1, FloorDiv(maxX - kHalf, kOne));
    const std::int64_t pyMin = std::max<std::int64_t>(clip.y, CeilDiv(minY - kHalf, kOne));
    const std::int64_t pyMax = std::min<std::int64_t>(clip.yMax() - 1, FloorDiv(maxY - kHalf, kOne));
    if (pxMin > pxMax || pyMin > pyMax) return;

    const Edge edges[3] = {MakeEdge(X[0], Y[0], X[1], Y[1]), MakeEdge(X[1], Y[1], X[2], Y[2]),
                           MakeEdge(X[2], Y[2], X[0], Y[0])};

    // Attribute planes over the snapped positions.
    const double x0 = static_cast<double>(X[0]) / kOne, y0 = static_cast<double>(Y[0]) / kOne;
    const double e1x = static_cast<double>(X[1] - X[0]) / kOne, e1y = static_cast<double>(Y[1] - Y[0]) / kOne;
    const double e2x = static_cast<double>(X[2] - X[0]) / kOne, e2y = static_cast<double>(Y[2] - Y[0]) / kOne;
    const double inv = 1.0 / (e1x * e2y - e2x * e1y);
    // Finds how much a value changes per pixel in x and in y from its values at the corners. With
    // corners 5 pixels apart along x and y and values 0, 10 and 0, dx is 2 and dy is 0.
    auto plane = [&](double f0, double f1, double f2, double& dx, double& dy) {
        dx = ((f1 - f0) * e2y - (f2 - f0) * e1y) * inv;
        dy = ((f2 - f0) * e1x - (f1 - f0) * e2x) * inv;
    };
    const Sampler sampler = SamplerOf(texture);
    const TexMode mode = ModeOf(texture);
    double attr[6][3];
    for (int i = 0; i < 3; ++i) {
        // Texture coordinates are scaled to texels before the planes are built, so spans can step
        // them directly.
        attr[0][i] = static_cast<double>(v[i]->uv.x) * sampler.w;
        attr[1][i] = static_cast<double>(v[i]->uv.y) * sampler.h;
        attr[2][i] = v[i]->color.r;
        attr[3][i] = v[i]->color.g;
        attr[4][i] = v[i]->color.b;
        attr[5][i] = v[i]->color.a;
    }
    double ddx[6], ddy[6];
    for (int k = 0; k < 6; ++k) plane(attr[k][0], attr[k][1], attr[k][2], ddx[k], ddy[k]);
    const bool varying = !(v[0]->color == v[1]->color && v[1]->color == v[2]->color);

    const bool useStencil = state.stencil.active();
    std::uint8_t* stencil = useStencil ? target_.stencil() : nullptr;
    // The cutoff becomes a byte and is rounded down: 0.5 gives 127, so alpha 128 writes the
    // stencil and 127 does not.
    SpanConfig cfg{&sampler, &state.stencil,
                   static_cast<std::uint32_t>(std::clamp(state.stencil.alphaCutoff, 0.0f, 1.0f) * 255.0f)};
    SpanFn span = PickSpan(mode, state.blend, varying);
    Color32* pixels = target_.pixels().data();
    std::optional<PassInputs> pass = Inputs(state, texture);

    // Each edge bounds the row's span by floor(N / D) or ceil(N / D) with N stepping by a constant from
    // row to row; the quotients are stepped exactly instead of divided anew.
    struct Bound {
        int kind;  // 1: lower bound, -1: upper bound, 0: the whole row in or out
        std::int64_t q, r, d, qs, rs;
        bool inside;
    };
    Bound bounds[3];
    const std::int64_t Py0 = pyMin * kOne + kHalf;
    for (int k = 0; k < 3; ++k) {
        const Edge& e = edges[k];
        const std::int64_t K0 = e.B * Py0 + e.C + e.A * kHalf;  // edge value at column 0 of the first row
        Bound& b = bounds[k];
        // A horizontal edge says nothing about columns, only whether the row is on its inner side,
        // so the edge value itself is stepped instead of a quotient.
        if (e.A == 0) {
            b = {0, 0, 0, 1, 0, 0, K0 >= e.threshold};
            b.qs = e.B * kOne;  // K steps by this; kept in q
            b.q = K0;
            continue;
        }
        // Lower: px >= ceil((t - K) / (A * one)); upper: px <= floor((K - t) / (-A * one)).
        b.kind = e.A > 0 ? 1 : -1;
        b.d = (e.A > 0 ? e.A : -e.A) * kOne;
        // N holds the edge value with opposite signs for the two kinds of bound, so the step per
        // row changes sign as well.
        const std::int64_t n0 = e.A > 0 ? e.threshold - K0 : K0 - e.threshold;
        const std::int64_t step = (e.A > 0 ? -e.B : e.B) * kOne;
        // With d = 10, N = 7 and a step of 14, the pairs are 0 rest 7 and 1 rest 4. The next row
        // adds to 1 rest 11, which carries to 2 rest 1, the exact split of 21.
        b.q = FloorDiv(n0, b.d);
        b.r = n0 - b.q * b.d;
        b.qs = FloorDiv(step, b.d);
        b.rs = step - b.qs * b.d;
    }
    for (std::int64_t py = pyMin; py <= pyMax; ++py) {
        std::int64_t lo = pxMin, hi = pxMax;
        for (Bound& b : bounds) {
            if (b.kind == 1) {
                // The stored quotient is a floor; a remainder raises it to the ceiling a lower
                // bound needs.
                lo = std::max(lo, b.q + (b.r > 0 ? 1 : 0));
            } else if (b.kind == -1) {
                hi = std::min(hi, b.q);
            } else if (!b.inside) {
                hi = lo - 1;
            }
        }
        // This has to happen before the test for an empty row, or a skipped row would leave the
        // bounds one step behind.
        for (int k = 0; k < 3; ++k) {  // to the next row
            Bound& b = bounds[k];
            if (b.kind == 0) {
                b.q += b.qs;
                b.inside = b.q >= edges[k].threshold;
                continue;
            }
            b.q += b.qs;
            b.r += b.rs;
            // Both remainders are below d, so their sum is below 2 * d and one carry is enough.
            if (b.r >= b.d) {
                ++b.q;
                b.r -= b.d;
            }
        }
        if (lo > hi) continue;
        // The attributes are computed anew for each row from the first corner, so rounding does
        // not add up down the triangle.
        const double cx = static_cast<double>(lo) + 0.5 - x0, cy = static_cast<double>(py) + 0.5 - y0;
        auto attrAt = [&](int k) { return attr[k][0] + ddx[k] * cx + ddy[k] * cy; };
        auto at = [&](int k) { return static_cast<float>(attrAt(k)); };
        SpanInput in{pixels + py * tw,
                     stencil ? stencil + py * tw : nullptr,
                     static_cast<int>(lo),
                     static_cast<int>(hi + 1),
                     ToFixed(attrAt(0)),
                     ToFixed(attrAt(1)),
                     ToFixed(ddx[0]),
                     ToFixed(ddx[1]),
                     at(2),
                     at(3),
                     at(4),
                     at(5),
                     static_cast<float>(ddx[2]),
                     static_cast<float>(ddx[3]),
                     static_cast<float>(ddx[4]),
                     static_cast<float>(ddx[5])};
        if (pass) [[unlikely]] {
            ShadeSpan(in, cfg, *pass, *state.pass->pass, py, tw, th, shaded_);
        } else {
            span(in, cfg);
        }
    }
}

// Draws an upright rectangle with one colour row by row, without edge arithmetic. Rotated or
// skewed quads, those with differing corner colours and those with a pass are split along the
// diagonal from corner 0 to corner 2.
void Rasterizer::DrawQuad(const State& state, const Texture* texture, const std::array<DrawVertex, 4>& q) {
    if (state.pass) [[unlikely]] {  // the two triangles cover the same pixels; the pass shades them
        DrawTriangle(state, texture, q[0], q[1], q[2]);
        DrawTriangle(state, texture, q[0], q[2], q[3]);
        return;
    }
    // The corners must run around the quad, with 0 and 1 sharing a row and 0 and 3 a column.
    // Texture coordinates must line up the same way, so that u depends only on x and v only on y.
    const bool aligned = q[0].position.y == q[1].position.y && q[2].position.y == q[3].position.y &&
                         q[0].position.x == q[3].position.x && q[1].position.x == q[2].position.x &&
                         q[0].uv.x == q[3].uv.x && q[1].uv.x == q[2].uv.x && q[0].uv.y == q[1].uv.y &&
                         q[2].uv.y == q[3].uv.y && q[0].color == q[1].color && q[1].color == q[2].color &&
                         q[2].color == q[3].color;
    if (!aligned) {
        DrawTriangle(state, texture, q[0], q[1], q[2]);
        DrawTriangle(state, texture, q[0], q[2], q[3]);
        return;
    }
    // Left/right and bottom/top edges with the texture coordinates found there.
    const bool flipX = q[1].position.x < q[0].position.x, flipY = q[3].position.y < q[0].position.y;
    // Choosing whole corners keeps each texture coordinate with its position, so a quad with
    // corner 0 at x = 100 and corner 1 at 20 is still drawn mirrored.
    const DrawVertex& left = flipX ? q[1] : q[0];
    const DrawVertex& right = flipX ? q[0] : q[1];
    const DrawVertex& bottom = flipY ? q[3] : q[0];
    const DrawVertex& top = flipY ? q[0] : q[3];
    for (const DrawVertex& p : q) {
        if (!std::isfinite(p.position.x) || !std::isfinite(p.position.y)) return;
    }
    const std::int64_t XL = Snap(left.position.x), XR = Snap(right.position.x);
    const std::int64_t YB = Snap(bottom.position.y), YT = Snap(top.position.y);
    if (XL == XR || YB == YT) return;
    const int tw = target_.width(), th = target_.height();
    RectInt clip = RectInt::Intersect(state.clip, {0, 0, tw, th});
    // Same coverage as the two triangles: centres in [left, right) and (bottom, top].
    const std::int64_t pxMin = std::max<std::int64_t>(clip.x, CeilDiv(XL - kHalf, kOne));
    // For edges at 10 and 12 the columns are 10 and 11. A right edge exactly on a centre leaves
    // that pixel to the neighbour.
    const std::int64_t pxMax = std::min<std::int64_t>(clip.xMax() - 1, CeilDiv(XR - kHalf, kOne) - 1);
    // A bottom edge at 10.5 lies on the centre of row 10, so the first row is 11, while a top edge
    // there would include row 10.
    const std::int64_t pyMin = std::max<std::int64_t>(clip.y, FloorDiv(YB - kHalf, kOne) + 1);
    const std::int64_t pyMax = std::min<std::int64_t>(clip.yMax() - 1, FloorDiv(YT - kHalf, kOne));
    if (clip.empty() || pxMin > pxMax || pyMin > pyMax) return;

    const Sampler sampler = SamplerOf(texture);
    TexMode mode = ModeOf(texture);
    const double xl = static_cast<double>(XL) / kOne, xr = static_cast<double>(XR) / kOne;
    const double yb = static_cast<double>(YB) / kOne, yt = static_cast<double>(YT) / kOne;
    const double ul = static_cast<double>(left.uv.x) * sampler.w,
                 ur = static_cast<double>(right.uv.x) * sampler.w;
    const double vb = static_cast<double>(bottom.uv.y) * sampler.h,
                 vt = static_cast<double>(top.uv.y) * sampler.h;
    // Texels per target pixel; negative when the picture is mirrored. The spans are not empty,
    // because equal snapped edges returned above.
    const double du = (ur - ul) / (xr - xl), dv = (vt - vb) / (yt - yb);
    // Taken at the first visible pixel centre, so clipping the quad does not move the picture.
    const double u0 = ul + (static_cast<double>(pxMin) + 0.5 - xl) * du;
    const double v0 = vb + (static_cast<double>(pyMin) + 0.5 - yb) * dv;
    if (mode == TexMode::Bilinear) {
        // One texel per pixel on texel centres: bilinear gives exactly the nearest texel.
        auto centred = [](double c) {
            double f = c - std::floor(c);
            return std::fabs(f - 0.5) < 1e-3;
        };
        // At u = 3.5 the half-texel shift gives 3.0 and a weight of 0, so only texel 3 counts.
        // Steps of one texel in either direction keep every later pixel on a centre too.
        if (std::fabs(std::fabs(du) - 1.0) < 1e-5 && std::fabs(std::fabs(dv) - 1.0) < 1e-5 && centred(u0) &&
            centred(v0)) {
            mode = TexMode::Nearest;
        }
    }
    const bool useStencil = state.stencil.active();
    std::uint8_t* stencil = useStencil ? target_.stencil() : nullptr;
    SpanConfig cfg{&sampler, &state.stencil,
                   static_cast<std::uint32_t>(std::clamp(state.stencil.alphaCutoff, 0.0f, 1.0f) * 255.0f)};
    SpanFn span = PickSpan(mode, state.blend, false);
    Color32* pixels = target_.pixels().data();
    const Color32 c = q[0].color;
    const std::int32_t fu0 = ToFixed(u0), fdu = ToFixed(du);
    // Nearest, one texel per pixel, inside the texture, white and without stencil: rows are copied.
    const bool white = c == Color32{255, 255, 255, 255};
    const int tx0 = fu0 >> kFracBits;
    const int count = static_cast<int>(pxMax - pxMin + 1);
    // Copying needs rightward steps of exactly one texel and all columns within the texture, since
    // the copied row is neither wrapped nor clamped. Rows may still be scaled or mirrored, because
    // each picks its own texel row.
    const bool rowCopy = mode == TexMode::Nearest && fdu == kFixedOne && white && !useStencil && tx0 >= 0 &&
                         tx0 + count <= sampler.w &&
                         (state.blend == BlendMode::Opaque || state.blend == BlendMode::Alpha);
    for (std::int64_t py = pyMin; py <= pyMax; ++py) {
        // Computed from the row number rather than added up, so tall quads gather no error.
        const double v = v0 + static_cast<double>(py - pyMin) * dv;
        if (rowCopy) {
            const int ty = sampler.Y(static_cast<int>(std::floor(v)));
            RowCopy(state.blend, pixels + py * tw + pxMin,
                    sampler.pixels + static_cast<std::ptrdiff_t>(ty) * sampler.w + tx0, count);
            continue;
        }
        // Along a row of an upright quad v does not change, hence its zero step, and u starts at
        // the same value in every row.
        SpanInput in{pixels + py * tw,
                     stencil ? stencil + py * tw : nullptr,
                     static_cast<int>(pxMin),
                     static_cast<int>(pxMax + 1),
                     fu0,
                     ToFixed(v),
                     fdu,
                     0,
                     static_cast<float>(c.r),
                     static_cast<float>(c.g),
                     static_cast<float>(c.b),
                     static_cast<float>(c.a),
                     0.0f,
                     0.0f,
                     0.0f,
                     0.0f};
        span(in, cfg);
    }
}

namespace {

// A polygon edge that is not horizontal, from its lower end to its upper end (snapped positions).
struct PolygonEdge {
    std::int64_t yLow, yHigh;  // yLow < yHigh
    std::int64_t xLow, xHigh;  // x at yLow and at yHigh
    int winding;               // +1 for an edge running upwards, -1 downwards
};

// Where one polygon edge cuts a row's line of pixel centres. Sorted by column, a row's crossings
// bound its spans.
struct Crossing {
    std::int64_t px;  // the first pixel whose centre is on or right of the edge
    int winding;
};

}  // namespace

// Fills any number of contours, including holes and self-crossings, by scanning rows. Each row
// gathers the edges crossing its centre line, sorts the crossings and draws the intervals the fill
// rule calls inside.
void Rasterizer::FillPolygon(const State& state, const Texture* texture,
                             std::span<const std::vector<Vector2>> contours, FillRule rule,
                             const Affine2D& pixelToUv, Color32 color) {
    std::vector<PolygonEdge> edges;
    for (const std::vector<Vector2>& contour : contours) {
        for (const Vector2& p : contour) {
            // One coordinate that is not finite drops the whole polygon, since leaving out a
            // single contour could turn a hole into a filled area.
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
        }
        if (contour.size() < 3) continue;
        for (std::size_t i = 0; i < contour.size(); ++i) {
            // The index wraps, so the last point joins the first and contours need not repeat it.
            const Vector2 a = contour[i], b = contour[(i + 1) % contour.size()];
            const std::int64_t ax = Snap(a.x), ay = Snap(a.y), bx = Snap(b.x), by = Snap(b.y);
            if (ay == by) continue;  // a horizontal edge only ends the ones beside it
            // Edges are stored lower end first, and the winding remembers which way they ran.
            if (ay < by) {
                edges.push_back({ay, by, ax, bx, 1});
            } else {
                edges.push_back({by, ay, bx, ax, -1});
            }
        }
    }
    if (edges.empty()) return;
    const int tw = target_.width(), th = target_.height();
    const RectInt clip = RectInt::Intersect(state.clip, {0, 0, tw, th});
    if (clip.empty()) return;

    // An edge crosses the rows whose centres lie in (yLow, yHigh]: a centre on a horizontal top edge is
    // inside, on a bottom edge outside, as for triangles.
    std::int64_t yMin = edges[0].yLow, yMax = edges[0].yHigh;
    for (const PolygonEdge& e : edges) {
        yMin = std::min(yMin, e.yLow);
        yMax = std::max(yMax, e.yHigh);
    }
    const std::int64_t pyMin = std::max<std::int64_t>(clip.y, FloorDiv(yMin - kHalf, kOne) + 1);
    const std::int64_t pyMax = std::min<std::int64_t>(clip.yMax() - 1, FloorDiv(yMax - kHalf, kOne));
    if (pyMin > pyMax) return;
    // Sorted by lower end, the edges can be taken up by one index that only moves forward as the
    // rows go up.
    std::sort(edges.begin(), edges.end(),
              [](const PolygonEdge& a, const PolygonEdge& b) { return a.yLow < b.yLow; });

    const Sampler sampler = SamplerOf(texture);
    const TexMode mode = ModeOf(texture);
    const bool useStencil = state.stencil.active();
    std::uint8_t* stencil = useStencil ? target_.stencil() : nullptr;
    SpanConfig cfg{&sampler, &state.stencil,
                   static_cast<std::uint32_t>(std::clamp(state.stencil.alphaCutoff, 0.0f, 1.0f) * 255.0f)};
    SpanFn span = PickSpan(mode, state.blend, false);
    Color32* pixels = target_.pixels().data();
    std::optional<PassInputs> pass = Inputs(state, texture);
    // Texture coordinates in texels: an affine plane over the target.
    const double du = static_cast<double>(pixelToUv.a) * sampler.w;
    const double dv = static_cast<double>(pixelToUv.b) * sampler.h;
    auto texelsAt = [&](double x, double y) {
        const double u =
            static_cast<double>(pixelToUv.a) * x + static_cast<double>(pixelToUv.c) * y + pixelToUv.tx;
        const double v =
            static_cast<double>(pixelToUv.b) * x + static_cast<double>(pixelToUv.d) * y + pixelToUv.ty;
        return std::pair<double, double>{u * sampler.w, v * sampler.h};
    };
    // Where two contours of the same direction overlap, the winding is 2: a hole by the even-odd
    // rule, filled by the other one.
    auto inside = [rule](int winding) {
        return rule == FillRule::EvenOdd ? (winding & 1) != 0 : winding != 0;
    };

    std::vector<std::size_t> active;
    std::vector<Crossing> crossings;
    std::size_t next = 0;
    for (std::int64_t py = pyMin; py <= pyMax; ++py) {
        const std::int64_t yc = py * kOne + kHalf;
        while (next < edges.size() && edges[next].yLow < yc) active.push_back(next++);
        // Runs after the additions, so an edge that begins and ends between two row centres, or
        // wholly below the first row, is removed before it is used. What stays has yLow < yc <=
        // yHigh, so at a corner where one edge ends and the next begins only one counts.
        std::erase_if(active, [&](std::size_t i) { return edges[i].yHigh < yc; });
        crossings.clear();
        for (std::size_t i : active) {
            const PolygonEdge& e = edges[i];
            // Pixel x's centre is on or right of the edge's point X at the row's centre when
            // x >= ceil(X - 1/2), computed exactly on the snapped positions.
            const std::int64_t dy = e.yHigh - e.yLow;
            // The edge's x less half a pixel, multiplied by dy to avoid a fraction. For an edge
            // from (0, 0) to (4, 4) at row 1, n is 256 * 1024 and the divisor the same, giving
            // column 1, whose centre 1.5 lies on the edge.
            const std::int64_t n = e.xLow * dy + (yc - e.yLow) * (e.xHigh - e.xLow) - kHalf * dy;
            crossings.push_back({CeilDiv(n, kOne * dy), e.winding});
        }
        std::sort(crossings.begin(), crossings.end(),
                  [](const Crossing& a, const Crossing& b) { return a.px < b.px; });
        int winding = 0;
        // The winding is summed from the left, starting before clipping, so crossings left of the
        // clip still count. The last crossing only closes the interval before it.
        for (std::size_t k = 0; k + 1 < crossings.size(); ++k) {
            winding += crossings[k].winding;
            if (!inside(winding)) continue;
            const std::int64_t x0 = std::max<std::int64_t>(crossings[k].px, clip.x);
            const std::int64_t x1 = std::min<std::int64_t>(crossings[k + 1].px, clip.xMax());
            // Edges meeting in the same column give an empty interval, which is dropped. Intervals
            // include their start but not their end, so no pixel of the row is drawn twice.
            if (x0 >= x1) continue;
            // Evaluated at the clipped start of each interval, which keeps the texture in place
            // across holes and at the clip's border.
            const auto [u0, v0] = texelsAt(static_cast<double>(x0) + 0.5, static_cast<double>(py) + 0.5);
            SpanInput in{pixels + py * tw,
                         stencil ? stencil + py * tw : nullptr,
                         static_cast<int>(x0),
                         static_cast<int>(x1),
                         ToFixed(u0),
                         ToFixed(v0),
                         ToFixed(du),
                         ToFixed(dv),
                         static_cast<float>(color.r),
                         static_cast<float>(color.g),
                         static_cast<float>(color.b),
                         static_cast<float>(color.a),
                         0.0f,
                         0.0f,
                         0.0f,
                         0.0f};
            if (pass) [[unlikely]] {
                ShadeSpan(in, cfg, *pass, *state.pass->pass, py, tw, th, shaded_);
            } else {
                span(in, cfg);
            }
        }
    }
}

}  // namespace engine
