#pragma once

#include <cstdint>

#include "engine/math/Color.h"
#include "engine/render/Color32.h"

namespace engine {

// Pixel arithmetic shared by the built-in passes.
class PassMath {
public:
    /// A material colour times a vertex colour.
    static Color32 Tint(Color material, Color32 vertex) {
        const Color32 m = Color32::From(material);
        return Modulate(m, vertex);
    }
    /// Channel by channel product, rounded.
    static Color32 Modulate(Color32 a, Color32 b) {
        auto mul = [](std::uint32_t x, std::uint32_t y) {
            const std::uint32_t p = x * y + 128;
            return static_cast<std::uint8_t>((p + (p >> 8)) >> 8);
        };
        return {mul(a.r, b.r), mul(a.g, b.g), mul(a.b, b.b), mul(a.a, b.a)};
    }
    /// `top` laid over `under` by its alpha (straight alpha).
    static Color32 Over(Color32 top, Color32 under) {
        const std::uint32_t a = top.a, ia = 255 - a;
        auto ch = [&](std::uint8_t t, std::uint8_t u) {
            return static_cast<std::uint8_t>((t * a + u * ia + 127) / 255);
        };
        return {ch(top.r, under.r), ch(top.g, under.g), ch(top.b, under.b),
                static_cast<std::uint8_t>(a + (under.a * ia + 127) / 255)};
    }
};

}  // namespace engine
