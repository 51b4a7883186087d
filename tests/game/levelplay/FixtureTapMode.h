#pragma once

#include <string>

#include "engine/input/EventHandlers.h"
#include "modes/GModeBase.h"

namespace levelplay_testing {

// The simplest mechanic for a fixture level: asleep until it begins, then a tap on its collider ends it
// with "key".
class FixtureTapMode : public rv::GModeBase, public engine::IPointerClickHandler {
    RV_COMPONENT(FixtureTapMode, rv::GModeBase)
public:
    std::string key;

    void Awake() override;
    void OnPointerClick(engine::PointerEventData& eventData) override;
};

}  // namespace levelplay_testing
