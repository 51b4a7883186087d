/*
 * Finds the object on the other side of a 2D collision, or null without a collider.
 */
#include "engine/physics/Collision2D.h"

#include "engine/physics/Collider2D.h"

namespace engine {

Object* Collision2D::gameObject() const {
    return collider ? &collider->gameObject() : nullptr;
}

}  // namespace engine
