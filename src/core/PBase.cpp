/*
 * Forwards the sealed engine callbacks to the Super hooks; an override of SuperDestroy that skips
 * the base leaves sound effects playing.
 */
#include "core/PBase.h"

#include "engine/core/TypeBuilder.h"
#include "platform/ZephSound2D.h"

namespace rv {

RV_REGISTER_TYPE(PBase)

void PBase::Describe(engine::TypeBuilder<PBase>&) {}

void PBase::Awake() {
    SuperAwake();
}

void PBase::Start() {
    SuperStart();
}

void PBase::OnDestroy() {
    SuperDestroy();
}

void PBase::SuperDestroy() {
    ZephSound2D::StopAllEffect();
}

}  // namespace rv
