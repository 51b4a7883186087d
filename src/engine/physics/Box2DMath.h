#pragma once

// Conversions between engine and Box2D types; for the physics sources only (includes Box2D).
#include <box2d/b2_time_of_impact.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"

namespace engine::box2d {

constexpr float kRadToDeg = 57.29577951308232f;
constexpr float kDegToRad = 0.017453292519943295f;
constexpr float kTwoPi = 6.283185307179586f;

inline b2Vec2 ToB2(Vector2 v) {
    return {v.x, v.y};
}
inline Vector2 FromB2(b2Vec2 v) {
    return {v.x, v.y};
}

// The angle (radians) of a transform's x axis in the xy plane: its rotation about z.
inline float AngleOf(const Transform& t) {
    Vector3 r = t.rotation() * Vector3(1.0f, 0.0f, 0.0f);
    return std::atan2(r.y, r.x);
}

// A transform's x axis in the xy plane, unit length: the cosine and sine of its rotation about z.
inline Vector2 AxisOf(const Transform& t) {
    const Vector3 r = t.rotation() * Vector3(1.0f, 0.0f, 0.0f);
    const float len = std::sqrt(r.x * r.x + r.y * r.y);
    return len > 1e-6f ? Vector2{r.x / len, r.y / len} : Vector2{1.0f, 0.0f};
}

// The rotation about z whose cosine and sine are c and s, without trigonometry.
inline Quaternion ZRotation(float c, float s) {
    const float w = std::sqrt(std::max(0.0f, (1.0f + c) * 0.5f));
    const float z = std::copysign(std::sqrt(std::max(0.0f, (1.0f - c) * 0.5f)), s);
    return {0.0f, 0.0f, z, w};
}

inline bool Turned(Vector2 axisA, Vector2 axisB) {
    return std::fabs(axisA.x - axisB.x) > 1e-4f || std::fabs(axisA.y - axisB.y) > 1e-4f;
}

// The smallest difference between two angles, in (-pi, pi].
inline float AngleDelta(float a, float b) {
    return std::remainder(a - b, kTwoPi);
}

}  // namespace engine::box2d
