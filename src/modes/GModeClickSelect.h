#pragma once

#include "engine/input/EventHandlers.h"
#include "modes/GModeBase.h"

namespace rv {

// A tap on the mode's object settles it with the single outcome "". It does not switch itself off when
// created: level content keeps it out of reach until its node begins it.
class GModeClickSelect : public GModeBase, public engine::IPointerClickHandler {
    RV_COMPONENT(GModeClickSelect, GModeBase)
public:
    void OnPointerClick(engine::PointerEventData& eventData) override;
};

}  // namespace rv
