/*
 * Registers the counting mode as an engine type, with nothing described for it.
 */
#include "game/modes_tap/TipCountingMode.h"

#include "engine/core/TypeBuilder.h"

namespace modes_tap_testing {

RV_REGISTER_TYPE(TipCountingMode)

void TipCountingMode::Describe(engine::TypeBuilder<TipCountingMode>&) {}

}  // namespace modes_tap_testing
