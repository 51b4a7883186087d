/*
 * Registers MixedCaller with a Describe that adds nothing of its own.
 */
#include "MixedCaller.h"

#include "engine/core/TypeBuilder.h"

namespace core_tests {

RV_REGISTER_TYPE(MixedCaller)

void MixedCaller::Describe(engine::TypeBuilder<MixedCaller>&) {}

}  // namespace core_tests
