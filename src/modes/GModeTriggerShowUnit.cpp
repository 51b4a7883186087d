/*
 * Waits for one particular object to enter the zone, then reveals other objects, hides its own and
 * reports to the controller found among its parents.
 */
#include "modes/GModeTriggerShowUnit.h"

#include "engine/core/Debug.h"
#include "engine/core/Object.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider2D.h"
#include "modes/GModeTriggerShowController.h"

namespace rv {

RV_REGISTER_TYPE(GModeTriggerShowUnit)

void GModeTriggerShowUnit::Describe(engine::TypeBuilder<GModeTriggerShowUnit>& b) {
    b.Field("triggerTarget", &GModeTriggerShowUnit::triggerTarget)
        .Field("showObjects", &GModeTriggerShowUnit::showObjects);
}

void GModeTriggerShowUnit::OnTriggerEnter2D(engine::Collider2D& other) {
    // Compares object identity, so an unset triggerTarget matches nothing.
    if (!triggerTarget || &other.gameObject() != triggerTarget.get()) return;
    for (const auto& obj : showObjects) {
        if (obj) obj->SetActive(true);
    }
    // Looked up before the zone is switched off, so the search does not depend on how inactive
    // objects are treated.
    auto* controller = gameObject().GetComponentInParent<GModeTriggerShowController>();
    gameObject().SetActive(false);
    if (controller) {
        controller->FinishUnit(this);
    } else {
        engine::Debug::LogError("GModeTriggerShowUnit on '" + gameObject().Path() +
                                "' has no controller above it");
    }
}

}  // namespace rv
