/*
 * Holds a transform as sixteen floats, identity by default, with builders for placement and
 * projection and three ways to apply it: with the perspective divide, as affine, or to a vector.
 */
#pragma once

#include <array>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

// Row-major 4x4 matrix acting on column vectors (p' = M * p).
struct Matrix4x4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    // Both indices must be 0 to 3; at(1, 3) is m[7], which in an affine matrix is the y
    // translation.
    float& at(int row, int col) { return m[static_cast<std::size_t>(row * 4 + col)]; }
    float at(int row, int col) const { return m[static_cast<std::size_t>(row * 4 + col)]; }

    static Matrix4x4 Identity() { return {}; }
    static Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    static Matrix4x4 Perspective(float fovYDeg, float aspect, float zNear, float zFar);

    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector3 MultiplyPoint(Vector3 p) const;        // with perspective divide
    Vector3 MultiplyPoint3x4(Vector3 p) const;     // affine
    Vector3 MultiplyVector(Vector3 v) const;
    Matrix4x4 Inverse() const;
};

}  // namespace engine
