#pragma once

#include "engine/input/Raycaster.h"

namespace engine {

class UIModule;

// The event system's UI raycaster: the graphics of every canvas under the point, frontmost first.
class GraphicRaycaster : public Raycaster {
public:
    explicit GraphicRaycaster(UIModule& ui) : ui_(ui) {}
    int priority() const override { return kUiPriority; }
    void Raycast(Vector2 screenPosition, std::vector<RaycastResult>& results) override;

private:
    UIModule& ui_;
};

}  // namespace engine
