/*
 * Registers a component type that has no serialized fields and no behaviour of its own.
 */
#include "modes/GModeDig.h"

#include "engine/core/TypeBuilder.h"

namespace rv {

RV_REGISTER_TYPE(GModeDig)

void GModeDig::Describe(engine::TypeBuilder<GModeDig>&) {}

}  // namespace rv
