#pragma once

#include <cmath>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"

namespace engine {

// A 2D affine map p' = [a b; c d] p + t: how a collider's local space lands in its body's frame.
struct Affine2D {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f;
    Vector2 t;

    static Affine2D FromMatrix(const Matrix4x4& m) {
        return {m.at(0, 0), m.at(0, 1), m.at(1, 0), m.at(1, 1), {m.at(0, 3), m.at(1, 3)}};
    }
    // The rigid motion to a point and an angle (radians).
    static Affine2D Rigid(Vector2 position, float angle) {
        float cs = std::cos(angle), sn = std::sin(angle);
        return {cs, -sn, sn, cs, position};
    }
    // The inverse of the rigid motion to a point, turned so that the x axis is `axis` (unit length).
    static Affine2D InverseRigid(Vector2 position, Vector2 axis) {
        const float cs = axis.x, sn = axis.y;
        Vector2 ti{-(cs * position.x + sn * position.y), -(-sn * position.x + cs * position.y)};
        return {cs, sn, -sn, cs, ti};
    }
    // The inverse of a rigid motion, without a general inverse.
    static Affine2D InverseRigid(Vector2 position, float angle) {
        float cs = std::cos(angle), sn = std::sin(angle);
        Vector2 ti{-(cs * position.x + sn * position.y), -(-sn * position.x + cs * position.y)};
        return {cs, sn, -sn, cs, ti};
    }

    Vector2 Apply(Vector2 p) const { return {a * p.x + b * p.y + t.x, c * p.x + d * p.y + t.y}; }
    Vector2 ApplyVector(Vector2 v) const { return {a * v.x + b * v.y, c * v.x + d * v.y}; }
    Affine2D operator*(const Affine2D& o) const {
        return {a * o.a + b * o.c, a * o.b + b * o.d, c * o.a + d * o.c, c * o.b + d * o.d, Apply(o.t)};
    }
    float Determinant() const { return a * d - b * c; }
    // The largest stretch along the local axes: how a radius scales.
    float RadiusScale() const {
        float sx = std::sqrt(a * a + c * c), sy = std::sqrt(b * b + d * d);
        return sx > sy ? sx : sy;
    }
    bool NearlyEquals(const Affine2D& o, float eps, float translationEps) const {
        return std::fabs(a - o.a) <= eps && std::fabs(b - o.b) <= eps && std::fabs(c - o.c) <= eps &&
               std::fabs(d - o.d) <= eps && std::fabs(t.x - o.t.x) <= translationEps &&
               std::fabs(t.y - o.t.y) <= translationEps;
    }
};

}  // namespace engine
