/*
 * Registers the target and key pair as a serialized type, so that modes can hold lists of it.
 */
#include "modes/CollisionObject.h"

#include "engine/core/Object.h"
#include "engine/core/TypeBuilder.h"

namespace rv {

RV_REGISTER_TYPE(CollisionObject)

void CollisionObject::Describe(engine::TypeBuilder<CollisionObject>& b) {
    b.Field("target", &CollisionObject::target).Field("key", &CollisionObject::key);
}

}  // namespace rv
