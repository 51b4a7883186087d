#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "modes/GModeBase.h"

namespace rv {

class GModeClickStopUnit;

// A series of moving objects, each to be stopped on its mark by a release of the pointer. Units play
// one at a time in list order; once all have been stopped they are judged in order: the first unit off
// its mark ends the mode with `loseKey`, else it ends with `winKey`. A miss never cuts the series short.
// Serialized: "units", "winKey", "loseKey" (and "showTips").
class GModeClickStopController : public GModeBase {
    RV_COMPONENT(GModeClickStopController, GModeBase)
public:
    std::vector<engine::Ref<GModeClickStopUnit>> units;
    std::string winKey = "a";
    std::string loseKey = "b";

    // Hides every unit until its turn.
    void Awake() override;
    // Starts the first unit.
    void Begin(FinishCallback onFinish) override;
    // Called by the unit in play once it has been stopped: starts the next one, or judges the series.
    void ShowNext();

    int NowIndex() const { return nowIndex; }

private:
    void ActivateUnit(int index);
    void Judge();

    int nowIndex = 0;
};

}  // namespace rv
