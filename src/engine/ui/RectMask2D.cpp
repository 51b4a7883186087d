/*
 * Registers a component that has no serialized fields of its own.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/core/TypeBuilder.h"

namespace engine {

RV_REGISTER_TYPE(RectMask2D)

void RectMask2D::Describe(TypeBuilder<RectMask2D>&) {}

}  // namespace engine
