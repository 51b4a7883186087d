/*
 * Overwrites the object's up axis with world up in LateUpdate; it has no serialized fields.
 */
#include "modes/ForceUpDirect.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"

namespace rv {

RV_REGISTER_TYPE(ForceUpDirect)

void ForceUpDirect::Describe(engine::TypeBuilder<ForceUpDirect>& /*b*/) {}

void ForceUpDirect::LateUpdate() {
    transform().SetUp(engine::Vector3::Up());
}

}  // namespace rv
