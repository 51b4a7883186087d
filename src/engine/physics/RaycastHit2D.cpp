/*
 * Gives a hit's transform through its collider, null without one.
 */
#include "engine/physics/RaycastHit2D.h"

#include "engine/physics/Collider2D.h"

namespace engine {

Transform* RaycastHit2D::transform() const {
    return collider ? &collider->transform() : nullptr;
}

}  // namespace engine
