#pragma once

#include <vector>

#include "engine/math/Vector3.h"
#include "engine/physics/ContactPoint.h"

namespace engine {

class Collider;
class Object;
class Rigidbody;

// What a 3D collision callback receives, seen from the receiving side: `collider` and `rigidbody` are the
// other side's, `thisCollider` the receiver's own. The pointers are valid for the call.
struct Collision {
    Collider* collider = nullptr;
    Collider* thisCollider = nullptr;
    Rigidbody* rigidbody = nullptr;
    // Velocity of the other side relative to the receiver.
    Vector3 relativeVelocity;
    std::vector<ContactPoint> contacts;

    int contactCount() const { return static_cast<int>(contacts.size()); }
    Object* gameObject() const;
};

}  // namespace engine
