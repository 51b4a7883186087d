/*
 * Registers the drop-target record and binds its two members to their names in serialized data.
 */
#include "modes/DragPosition.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"

namespace rv {

RV_REGISTER_TYPE(DragPosition)

void DragPosition::Describe(engine::TypeBuilder<DragPosition>& b) {
    b.Field("target", &DragPosition::target).Field("key", &DragPosition::key);
}

}  // namespace rv
