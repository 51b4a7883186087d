/*
 * Plays a list of units one after another and turns their final positions into a win or lose key.
 * Begin activates the unit at nowIndex, a stopped unit calls ShowNext, and after the last one
 * Judge ends the mode. nowIndex carries the turn between these calls.
 */
#include "modes/GModeClickStopController.h"

#include "engine/core/Debug.h"
#include "engine/core/Object.h"
#include "engine/core/TypeBuilder.h"
#include "modes/GModeClickStopUnit.h"

namespace rv {

RV_REGISTER_TYPE(GModeClickStopController)

void GModeClickStopController::Describe(engine::TypeBuilder<GModeClickStopController>& b) {
    b.Field("units", &GModeClickStopController::units)
        .Field("winKey", &GModeClickStopController::winKey)
        .Field("loseKey", &GModeClickStopController::loseKey);
}

void GModeClickStopController::Awake() {
    GModeBase::Awake();
    for (const auto& unit : units) {
        if (GModeClickStopUnit* u = unit.get()) u->gameObject().SetActive(false);
    }
}

void GModeClickStopController::Begin(FinishCallback onFinish) {
    GModeBase::Begin(std::move(onFinish));
    if (units.empty()) {
        // Nothing to stop: the series is judged at once, and no unit can miss.
        engine::Debug::LogWarning("GModeClickStopController on '" + gameObject().Path() + "' has no units");
        // The base Begin has already enabled the mode, so End accepts this result; the empty loop
        // in Judge falls through to winKey.
        Judge();
        return;
    }
    ActivateUnit(nowIndex);
}

void GModeClickStopController::ShowNext() {
    ++nowIndex;
    // With three units, the third stop raises nowIndex from 2 to 3, which ends the turns and leads
    // to Judge.
    if (nowIndex < static_cast<int>(units.size())) {
        ActivateUnit(nowIndex);
        return;
    }
    Judge();
}

void GModeClickStopController::ActivateUnit(int index) {
    if (index < 0 || index >= static_cast<int>(units.size())) return;
    GModeClickStopUnit* unit = units[static_cast<std::size_t>(index)].get();
    if (!unit) {
        // A missing unit cannot be played; the series goes on without it and judges it a miss.
        engine::Debug::LogError("GModeClickStopController on '" + gameObject().Path() + "': unit " +
                                std::to_string(index) + " is missing");
        // ShowNext calls back into ActivateUnit, so a run of missing units is skipped within one
        // call.
        ShowNext();
        return;
    }
    unit->gameObject().SetActive(true);
}

void GModeClickStopController::Judge() {
    for (const auto& unit : units) {
        const GModeClickStopUnit* u = unit.get();
        if (!u || !u->IsOnMark()) {
            End(loseKey);
            return;
        }
    }
    End(winKey);
}

}  // namespace rv
