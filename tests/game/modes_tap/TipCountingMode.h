#pragma once

#include "modes/GModeBase.h"

namespace modes_tap_testing {

// A bare mode that counts how often Begin asked the in-level HUD for the level's tip.
class TipCountingMode : public rv::GModeBase {
    RV_COMPONENT(TipCountingMode, rv::GModeBase)
public:
    int tipRequests = 0;

protected:
    void ShowHudTips() override { ++tipRequests; }
};

}  // namespace modes_tap_testing
