#pragma once

#include <cmath>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"

namespace engine {

// A 2D affine map: p' = (a * x + c * y + tx, b * x + d * y + ty). (a, b) is where the x axis goes,
// (c, d) where the y axis goes, (tx, ty) where the origin goes. UI and text map their local rectangles
// to target pixels with it; 2D colliders map their local shapes into their body's frame.
struct Affine2D {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

    /// The map of a point.
    constexpr Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    /// A move by `t`.
    static constexpr Affine2D Translation(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    /// A uniform scale by `s`, then a move by `t`.
    static constexpr Affine2D TranslationScale(Vector2 t, float s) { return {s, 0, 0, s, t.x, t.y}; }
    /// What a 3D matrix does to the z = 0 plane, seen along z (rows and columns 0 and 1, and the move).
    static Affine2D FromMatrix(const Matrix4x4& m) {
        return {m.at(0, 0), m.at(1, 0), m.at(0, 1), m.at(1, 1), m.at(0, 3), m.at(1, 3)};
    }
    /// The inverse of the rigid motion that turns the x axis to `axis` (unit length), then moves the
    /// origin to `position`: world points into the frame of a body there.
    static constexpr Affine2D InverseRigid(Vector2 position, Vector2 axis) {
        const float cs = axis.x, sn = axis.y;
        return {cs, -sn, sn, cs, -(cs * position.x + sn * position.y), -(-sn * position.x + cs * position.y)};
    }
    /// The map that applies `first`, then this.
    constexpr Affine2D operator*(const Affine2D& first) const {
        return {a * first.a + c * first.b,        b * first.a + d * first.b,
                a * first.c + c * first.d,        b * first.c + d * first.d,
                a * first.tx + c * first.ty + tx, b * first.tx + d * first.ty + ty};
    }
    /// The larger stretch of the two axes: how much a radius grows.
    float RadiusScale() const {
        const float sx = std::sqrt(a * a + b * b), sy = std::sqrt(c * c + d * d);
        return sx > sy ? sx : sy;
    }
    /// Whether the linear parts differ by at most `eps` and the moves by at most `translationEps`.
    bool NearlyEquals(const Affine2D& o, float eps, float translationEps) const {
        return std::fabs(a - o.a) <= eps && std::fabs(b - o.b) <= eps && std::fabs(c - o.c) <= eps &&
               std::fabs(d - o.d) <= eps && std::fabs(tx - o.tx) <= translationEps &&
               std::fabs(ty - o.ty) <= translationEps;
    }
};

}  // namespace engine
