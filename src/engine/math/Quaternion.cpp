/*
 * Creates rotations from axes, directions and Euler angles, turns them back into angles, and
 * measures or blends between them. Angles cross the interface in degrees and are converted to
 * radians inside. The formulas expect unit quaternions, and since q and -q are the same rotation,
 * Angle and Slerp have to deal with the sign.
 */
#include "engine/math/Quaternion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

// fmod keeps the sign of its input, so -90 stays -90 and is lifted to 270. Values within 1e-4 of
// 360 become 0, so rounding noise around zero does not show up as almost a full turn.
float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0.0f) r += 360.0f;
    if (r >= 360.0f - 1e-4f) r = 0.0f;
    return r;
}
}  // namespace

Quaternion Quaternion::AngleAxis(float deg, Vector3 axis) {
    Vector3 n = axis.Normalized();
    float h = deg * kDegToRad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    const Vector3 a = from.Normalized();
    const Vector3 b = to.Normalized();
    if (a.SqrMagnitude() == 0.0f || b.SqrMagnitude() == 0.0f) return Identity();
    const float d = Vector3::Dot(a, b);
    if (d < -1.0f + 1e-6f) {
        // Opposite: any axis square to `from` will do; take the one nearest the world's.
        Vector3 axis = Vector3::Cross({1, 0, 0}, a);
        if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross({0, 1, 0}, a);
        return AngleAxis(180.0f, axis);
    }
    const Vector3 c = Vector3::Cross(a, b);
    // The cross product has length sin and 1 + d is 1 + cos, which normalizes to the half angle.
    // From x to y this is (0, 0, 1, 1), a 90 degree turn about z. For opposite directions both
    // parts vanish, hence the branch above.
    return Quaternion{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    Quaternion qx = AngleAxis(xDeg, {1, 0, 0});
    Quaternion qy = AngleAxis(yDeg, {0, 1, 0});
    Quaternion qz = AngleAxis(zDeg, {0, 0, 1});
    // The rightmost factor acts first. eulerAngles undoes exactly this order, so the two must
    // change together.
    return qy * qx * qz;
}

Vector3 Quaternion::eulerAngles() const {
    // Rotation matrix entries used by the z-x-y decomposition.
    float m02 = 2.0f * (x * z + y * w);
    float m10 = 2.0f * (x * y + z * w);
    float m11 = 1.0f - 2.0f * (x * x + z * z);
    float m12 = 2.0f * (y * z - x * w);
    float m22 = 1.0f - 2.0f * (x * x + y * y);
    float m00 = 1.0f - 2.0f * (y * y + z * z);
    float m20 = 2.0f * (x * z - y * w);
    // Rounding can push the sine slightly past 1, where asin would return NaN.
    float sx = std::clamp(-m12, -1.0f, 1.0f);
    float ax = std::asin(sx);
    float ay;
    float az;
    if (std::fabs(sx) < 0.99999f) {
        ay = std::atan2(m02, m22);
        az = std::atan2(m10, m11);
    } else {
        // Within about a quarter degree of x = +-90, y and z turn about the same axis and cannot
        // be told apart. The whole turn goes to y: Euler(90, 30, 10) comes back as about (90, 20,
        // 0).
        ay = std::atan2(-m20, m00);
        az = 0.0f;
    }
    return {Wrap360(ax * kRadToDeg), Wrap360(ay * kRadToDeg), Wrap360(az * kRadToDeg)};
}

Quaternion Quaternion::Normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    if (m < 1e-8f) return Identity();
    return {x / m, y / m, z / m, w / m};
}

// Gives the same result as q * v * inverse(q) for a unit quaternion, using two cross products.
Vector3 Quaternion::operator*(Vector3 v) const {
    Vector3 u{x, y, z};
    Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    float d = std::min(std::fabs(Dot(a, b)), 1.0f);
    // Differences below roughly 0.16 degrees are reported as exactly 0, as acos is imprecise near
    // 1.
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * kRadToDeg;
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    float d = Dot(a, b);
    if (d < 0.0f) {
        // Negating b keeps its rotation but makes the blend take the shorter arc.
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    if (d > 0.9995f) {
        // For nearly equal rotations sin(th) approaches zero and the weights below would divide by
        // it, so blend linearly and renormalize.
        Quaternion r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
        return r.Normalized();
    }
    float th = std::acos(d);
    float s = std::sin(th);
    float wa = std::sin((1.0f - t) * th) / s;
    float wb = std::sin(t * th) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

}  // namespace engine
