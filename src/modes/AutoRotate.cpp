/*
 * Scales the authored speed by frame time, so 90 on one axis turns 45 degrees in half a second at
 * any frame rate.
 */
#include "modes/AutoRotate.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"

namespace rv {

RV_REGISTER_TYPE(AutoRotate)

void AutoRotate::Describe(engine::TypeBuilder<AutoRotate>& b) {
    b.Field("speed", &AutoRotate::speed);
}

void AutoRotate::Update() {
    transform().Rotate(speed * engine::Time::deltaTime());
}

}  // namespace rv
