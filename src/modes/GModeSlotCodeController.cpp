/*
 * Switches a set of wheels on and off together and ends the mode once none of them is unfinished.
 * Awake registers the controller as the scene's single instance, Start turns it off unless Begin
 * came earlier, and Begin turns the wheels on and has CheckFinish judge them at once. OnDisable
 * takes the wheels down with the mode.
 */
#include "modes/GModeSlotCodeController.h"

#include <utility>

#include "core/SceneSingleton.h"
#include "core/TUtility.h"
#include "engine/core/Debug.h"
#include "engine/core/Object.h"
#include "engine/core/TypeBuilder.h"
#include "modes/GModeSlotCodeUnit.h"

namespace rv {

RV_REGISTER_TYPE(GModeSlotCodeController)

void GModeSlotCodeController::Describe(engine::TypeBuilder<GModeSlotCodeController>& b) {
    b.Field("m_Units", &GModeSlotCodeController::m_Units);
}

GModeSlotCodeController* GModeSlotCodeController::Instance() {
    return SceneSingleton<GModeSlotCodeController>::Get();
}

void GModeSlotCodeController::Awake() {
    GModeBase::Awake();
    SceneSingleton<GModeSlotCodeController>::Set(*this);
    // An empty entry is reported but tolerated: the loops below skip it, so it cannot keep the
    // lock from finishing.
    for (std::size_t i = 0; i < m_Units.size(); ++i) {
        if (!m_Units[i])
            engine::Debug::LogError("GModeSlotCodeController '" + gameObject().name() + "': m_Units entry " +
                                    std::to_string(i) + " has no wheel");
    }
}

void GModeSlotCodeController::Start() {
    GModeBase::Start();
    // Off until Begin; a Begin that came first (same frame as the load) keeps the mode running.
    if (!begun_) SetEnabled(false);
}

void GModeSlotCodeController::OnDisable() {
    for (const auto& unit : m_Units) {
        if (GModeSlotCodeUnit* u = unit.get()) u->SetEnabled(false);
    }
}

void GModeSlotCodeController::OnDestroy() {
    SceneSingleton<GModeSlotCodeController>::Clear(*this);
}

void GModeSlotCodeController::Begin(FinishCallback onFinish) {
    begun_ = true;
    GModeBase::Begin(std::move(onFinish));
    for (const auto& unit : m_Units) {
        if (GModeSlotCodeUnit* u = unit.get()) u->SetEnabled(true);
    }
    // Must follow the loop: a lock already solved can end here, and turning wheels on afterwards
    // would leave them taking drags in a finished mode.
    CheckFinish();
}

void GModeSlotCodeController::CheckFinish() {
    if (!enabled()) return;
    for (const auto& unit : m_Units) {
        if (const GModeSlotCodeUnit* u = unit.get(); u && !u->IsFinish()) return;
    }
    TUtility::Vibrate(2);
    End("");
}

}  // namespace rv
