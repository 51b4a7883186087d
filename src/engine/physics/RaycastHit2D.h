#pragma once

#include "engine/math/Vector2.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class Transform;

// A 2D ray's hit; false when the ray hit nothing.
struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Rigidbody2D* rigidbody = nullptr;
    Vector2 point;
    Vector2 normal;
    float distance = 0.0f;
    float fraction = 0.0f;  // of the ray's length

    explicit operator bool() const { return collider != nullptr; }
    Transform* transform() const;
};

}  // namespace engine
