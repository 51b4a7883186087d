/*
 * Finds the object on the other side of a 3D collision, or null without a collider.
 */
#include "engine/physics/Collision.h"

#include "engine/physics/Collider.h"

namespace engine {

Object* Collision::gameObject() const {
    return collider ? &collider->gameObject() : nullptr;
}

}  // namespace engine
