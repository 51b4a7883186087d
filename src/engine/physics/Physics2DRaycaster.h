#pragma once

#include <functional>

#include "engine/core/LayerMask.h"
#include "engine/input/Raycaster.h"

namespace engine {

class Object;
class Physics2DWorld;

// Finds the 2D colliders under a screen point through the main camera, for the event system. The
// topmost comes first: by the sorting hook when one is set (rendering plugs its sorting in), then the
// smallest world z (nearest the camera), then the most recently made object. Layers outside the camera's
// culling mask and "Ignore Raycast" are skipped. Like every query it sees the world as the last fixed step
// left it.
class Physics2DRaycaster : public Raycaster {
public:
    explicit Physics2DRaycaster(Physics2DWorld& world) : world_(world) {}

    int priority() const override { return k2DPriority; }
    void Raycast(Vector2 screenPosition, std::vector<RaycastResult>& results) override;

    // Negative when `a` shows above `b`, positive when below, 0 when the hook cannot tell.
    using Order = std::function<int(const Object& a, const Object& b)>;
    void SetOrder(Order order) { order_ = std::move(order); }

    int eventMask = LayerMask::kEverything;
    bool enabled = true;

private:
    Physics2DWorld& world_;
    Order order_;
};

}  // namespace engine
