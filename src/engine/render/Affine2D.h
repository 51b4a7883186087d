#pragma once

#include "engine/math/Vector2.h"

namespace engine {

// A 2D affine map: p' = (a * x + c * y + tx, b * x + d * y + ty).
struct Affine2D {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

    constexpr Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    static constexpr Affine2D Translation(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static constexpr Affine2D TranslationScale(Vector2 t, float s) { return {s, 0, 0, s, t.x, t.y}; }
    // The map that applies `first`, then this.
    constexpr Affine2D operator*(const Affine2D& first) const {
        return {a * first.a + c * first.b,        b * first.a + d * first.b,
                a * first.c + c * first.d,        b * first.c + d * first.d,
                a * first.tx + c * first.ty + tx, b * first.tx + d * first.ty + ty};
    }
};

}  // namespace engine
