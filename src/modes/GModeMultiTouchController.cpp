/*
 * Runs a mode that ends when all of its units report that they are finished. Awake switches the
 * controller and its units off; Begin switches the units on and allows several touches at once.
 * LateUpdate polls the units and calls End, which takes the multi-touch setting back.
 */
#include "modes/GModeMultiTouchController.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Object.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "modes/GModeMultiTouchUnit.h"

namespace rv {

RV_REGISTER_TYPE(GModeMultiTouchController)

void GModeMultiTouchController::Describe(engine::TypeBuilder<GModeMultiTouchController>& b) {
    b.Field("units", &GModeMultiTouchController::units);
}

// On an empty list all_of is true, so a mode without units ends at its first poll.
bool GModeMultiTouchController::IsFinish() const {
    // A missing unit can never be finished: the mode keeps waiting, as for an unfinished one.
    return std::all_of(units.begin(), units.end(),
                       [](const engine::Ref<GModeMultiTouchUnit>& u) { return u && u->IsFinish(); });
}

void GModeMultiTouchController::Awake() {
    GModeBase::Awake();
    SetEnabled(false);
    for (const auto& unit : units) {
        if (unit) {
            unit->SetEnabled(false);
        } else {
            engine::Debug::LogError("GModeMultiTouchController on '" + gameObject().Path() +
                                    "': a unit is missing");
        }
    }
}

void GModeMultiTouchController::Begin(FinishCallback onFinish) {
    GModeBase::Begin(std::move(onFinish));
    for (const auto& unit : units) {
        if (unit) unit->SetEnabled(true);
    }
    // This is a setting of the whole input system, not of this mode, so End has to switch it off
    // again.
    engine::Input::SetMultiTouchEnabled(true);
}

void GModeMultiTouchController::End(const std::string& key) {
    GModeBase::End(key);
    engine::Input::SetMultiTouchEnabled(false);
}

void GModeMultiTouchController::LateUpdate() {
    b_IsFinish = IsFinish();
    if (b_IsFinish) End("");
}

}  // namespace rv
