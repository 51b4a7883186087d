#pragma once

#include "engine/math/Vector3.h"

namespace engine {

// One point where two 3D colliders touch; the normal points from the other collider towards the one
// receiving the callback, and separation is negative while they overlap.
struct ContactPoint {
    Vector3 point;
    Vector3 normal;
    float separation = 0.0f;
    float impulse = 0.0f;
};

}  // namespace engine
