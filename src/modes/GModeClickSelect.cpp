/*
 * Ends the mode with an empty key on a pointer click, through the base class's End.
 */
#include "modes/GModeClickSelect.h"

#include "engine/core/TypeBuilder.h"

namespace rv {

RV_REGISTER_TYPE(GModeClickSelect)

void GModeClickSelect::Describe(engine::TypeBuilder<GModeClickSelect>&) {}

void GModeClickSelect::OnPointerClick(engine::PointerEventData&) {
    End("");
}

}  // namespace rv
