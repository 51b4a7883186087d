/*
 * Sets a countdown against a list of units still to be reached. Begin switches the colliders on
 * and starts the countdown; units report through FinishUnit and are taken off the list. Whether
 * the list empties or the time runs out first decides which key goes to End.
 */
#include "modes/GModeTriggerShowController.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Object.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider2D.h"
#include "modes/GModeTriggerShowUnit.h"

namespace rv {

RV_REGISTER_TYPE(GModeTriggerShowController)

void GModeTriggerShowController::Describe(engine::TypeBuilder<GModeTriggerShowController>& b) {
    b.Field("units", &GModeTriggerShowController::units)
        .Field("timeToEnd", &GModeTriggerShowController::timeToEnd)
        .Field("winKey", &GModeTriggerShowController::winKey)
        .Field("loseKey", &GModeTriggerShowController::loseKey);
}

void GModeTriggerShowController::SetUnitCollidersEnabled(bool on) {
    for (const auto& unit : units) {
        if (!unit) continue;
        if (auto* collider = unit->GetComponent<engine::Collider2D>()) {
            collider->SetEnabled(on);
        } else if (on) {
            // Logged only when switching on, so a missing collider is reported at Begin and not
            // already in Awake.
            engine::Debug::LogError("GModeTriggerShowUnit on '" + unit->gameObject().Path() +
                                    "' has no 2D collider");
        }
    }
}

void GModeTriggerShowController::Awake() {
    GModeBase::Awake();
    SetUnitCollidersEnabled(false);
    SetEnabled(false);
}

void GModeTriggerShowController::Begin(FinishCallback onFinish) {
    GModeBase::Begin(std::move(onFinish));
    SetUnitCollidersEnabled(true);
    Co_TimeToEnd = StartCoroutine(TimeToEnd());
}

engine::Routine GModeTriggerShowController::TimeToEnd() {
    co_await engine::WaitForSeconds(timeToEnd);
    End(loseKey);
}

void GModeTriggerShowController::FinishUnit(GModeTriggerShowUnit* unit) {
    std::erase_if(units, [unit](const engine::Ref<GModeTriggerShowUnit>& u) { return u.get() == unit; });
    // Of three units, the first two reports return here and the third goes on to win.
    if (!units.empty()) return;
    // Without this the countdown would still run out later and call End again with loseKey.
    StopCoroutine(Co_TimeToEnd);
    End(winKey);
}

}  // namespace rv
