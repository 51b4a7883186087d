/*
 * Registers the component type and, on Start, sets its own object's active flag.
 */
#include "core/AndroidCNActive.h"

#include "engine/core/TypeBuilder.h"

namespace rv {

RV_REGISTER_TYPE(AndroidCNActive)

void AndroidCNActive::Describe(engine::TypeBuilder<AndroidCNActive>&) {}

void AndroidCNActive::Start() {
    gameObject().SetActive(true);
}

}  // namespace rv
