#pragma once

#include "engine/core/LayerMask.h"
#include "engine/input/Raycaster.h"

namespace engine {

class Physics3DWorld;

// Finds the 3D colliders under a screen point along the main camera's ray, nearest first, for the event
// system (after UI and 2D colliders). Layers outside the camera's culling mask and "Ignore Raycast" are
// skipped.
class PhysicsRaycaster : public Raycaster {
public:
    explicit PhysicsRaycaster(Physics3DWorld& world) : world_(world) {}

    int priority() const override { return k3DPriority; }
    void Raycast(Vector2 screenPosition, std::vector<RaycastResult>& results) override;

    int eventMask = LayerMask::kEverything;
    bool enabled = true;

private:
    Physics3DWorld& world_;
};

}  // namespace engine
