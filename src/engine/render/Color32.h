#pragma once

#include <algorithm>
#include <cstdint>

#include "engine/math/Color.h"

namespace engine {

// An 8-bit RGBA pixel, the layout of every texture and draw target (R, G, B, A bytes in memory).
struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_ = 255)
        : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color32&) const = default;

    static constexpr std::uint8_t ToByte(float v) {
        float c = std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f;
        return static_cast<std::uint8_t>(c);
    }
    static constexpr Color32 From(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }
    constexpr Color ToColor() const {
        return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
                static_cast<float>(b) / 255.0f, static_cast<float>(a) / 255.0f};
    }
};

static_assert(sizeof(Color32) == 4);

}  // namespace engine
