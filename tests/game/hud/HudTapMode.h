#pragma once

#include <string>

#include "engine/input/EventHandlers.h"
#include "modes/GModeBase.h"

namespace hud_testing {

// A fixture mechanic: asleep until it begins, then a tap on its collider ends it with `key`.
class HudTapMode : public rv::GModeBase, public engine::IPointerClickHandler {
    RV_COMPONENT(HudTapMode, rv::GModeBase)
public:
    std::string key;

    void Awake() override;
    void OnPointerClick(engine::PointerEventData& eventData) override;
};

}  // namespace hud_testing
