#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/input/Raycaster.h"

namespace input_tests {

// A raycaster for the tests: while enabled it is registered with the event system and finds the
// active, enabled ScreenBoxes under a point (those on `layer` only, unless it is -1), topmost first.
class ScreenBoxRaycaster : public engine::Component, public engine::Raycaster {
    RV_COMPONENT(ScreenBoxRaycaster, engine::Component)
public:
    int priorityValue = kUiPriority;
    int layer = -1;

    int priority() const override { return priorityValue; }
    void Raycast(engine::Vector2 screenPosition, std::vector<engine::RaycastResult>& results) override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace input_tests
