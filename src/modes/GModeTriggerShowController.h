#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "modes/GModeBase.h"

namespace rv {

class GModeTriggerShowUnit;

// Objects must reach their trigger zones before time runs out: every unit reached ends the mode with
// `winKey`; `timeToEnd` seconds after Begin it ends with `loseKey`, whichever comes first. A reached
// unit leaves `units`. Serialized: "units", "timeToEnd", "winKey", "loseKey" (and "showTips").
class GModeTriggerShowController : public GModeBase {
    RV_COMPONENT(GModeTriggerShowController, GModeBase)
public:
    std::vector<engine::Ref<GModeTriggerShowUnit>> units;
    float timeToEnd = 3.0f;
    std::string winKey = "a";
    std::string loseKey = "b";

    // Switches the mode and its units' colliders off until Begin.
    void Awake() override;
    // Switches the units' colliders on and starts the clock.
    void Begin(FinishCallback onFinish) override;
    // Called by a unit whose target has arrived.
    void FinishUnit(GModeTriggerShowUnit* unit);

private:
    engine::Routine TimeToEnd();
    void SetUnitCollidersEnabled(bool on);

    engine::RoutineHandle Co_TimeToEnd;
};

}  // namespace rv
