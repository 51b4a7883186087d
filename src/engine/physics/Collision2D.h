#pragma once

#include <vector>

#include "engine/math/Vector2.h"
#include "engine/physics/ContactPoint2D.h"

namespace engine {

class Collider2D;
class Object;
class Rigidbody2D;

// What a 2D collision callback receives, seen from the receiving side: `collider` and `rigidbody` are
// the other side's, `otherCollider` and `otherRigidbody` the receiver's own. The pointers are valid for
// the call; a side with no body has a null rigidbody.
struct Collision2D {
    Collider2D* collider = nullptr;
    Collider2D* otherCollider = nullptr;
    Rigidbody2D* rigidbody = nullptr;
    Rigidbody2D* otherRigidbody = nullptr;
    // Velocity of the other side relative to the receiver when the contact began.
    Vector2 relativeVelocity;
    std::vector<ContactPoint2D> contacts;

    int contactCount() const { return static_cast<int>(contacts.size()); }
    // The other collider's object.
    Object* gameObject() const;
};

}  // namespace engine
