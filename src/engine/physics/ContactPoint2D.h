#pragma once

#include "engine/math/Vector2.h"

namespace engine {

// One point where two 2D colliders touch. The normal points from the other collider towards the one
// receiving the callback; separation is negative while they overlap.
struct ContactPoint2D {
    Vector2 point;
    Vector2 normal;
    float separation = 0.0f;
    float normalImpulse = 0.0f;
    float tangentImpulse = 0.0f;
};

}  // namespace engine
