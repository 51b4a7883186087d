#pragma once

#include <vector>

#include "engine/input/PointerEventData.h"
#include "engine/math/Vector2.h"

namespace engine {

// Finds the objects under a screen point, topmost first. The event system asks every raycaster in
// order of priority (UI 0, then 2D colliders 1, then 3D colliders 2) and takes the first hit.
class Raycaster {
public:
    static constexpr int kUiPriority = 0;
    static constexpr int k2DPriority = 1;
    static constexpr int k3DPriority = 2;

    virtual ~Raycaster() = default;
    virtual int priority() const = 0;
    virtual void Raycast(Vector2 screenPosition, std::vector<RaycastResult>& results) = 0;
};

}  // namespace engine
