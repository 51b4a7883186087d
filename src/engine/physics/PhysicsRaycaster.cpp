/*
 * Turns a screen point into a ray from the main camera and appends every 3D hit to the caller's
 * results, adding nothing when disabled or without colliders or camera.
 */
#include "engine/physics/PhysicsRaycaster.h"

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics3DWorld.h"
#include "engine/view/Camera.h"

namespace engine {

void PhysicsRaycaster::Raycast(Vector2 screenPosition, std::vector<RaycastResult>& results) {
    if (!enabled || world_.colliderCount() == 0) return;
    Camera* cam = Camera::main();
    if (!cam) return;
    const Ray ray = cam->ScreenPointToRay({screenPosition.x, screenPosition.y, 0.0f});
    // A layer must be in both masks; the Ignore Raycast bit is then cleared whatever they say.
    const int mask = cam->cullingMask & eventMask & ~(1 << LayerMask::kIgnoreRaycast);
    for (const RaycastHit& h :
         world_.RaycastAll(ray.origin, ray.direction, cam->farClipPlane - cam->nearClipPlane, mask)) {
        results.push_back({&h.collider->gameObject(), h.point, h.distance});
    }
}

}  // namespace engine
