/*
 * Registers the mask component and its one serialized field.
 */
#include "engine/ui/Mask.h"

#include "engine/core/TypeBuilder.h"

namespace engine {

RV_REGISTER_TYPE(Mask)

void Mask::Describe(TypeBuilder<Mask>& b) {
    b.Field("showMaskGraphic", &Mask::showMaskGraphic);
}

}  // namespace engine
