/*
 * Turns a screen position into a point on the 2D plane, asks the physics world which colliders
 * cover it and appends them, sorted, to the caller's list. A disabled raycaster or a missing main
 * camera adds nothing.
 */
#include "engine/physics/Physics2DRaycaster.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2DWorld.h"
#include "engine/view/Camera.h"

namespace engine {

void Physics2DRaycaster::Raycast(Vector2 screenPosition, std::vector<RaycastResult>& results) {
    if (!enabled) return;
    Camera* cam = Camera::main();
    if (!cam) return;
    Vector2 point;
    if (cam->orthographic) {
        point = cam->ScreenToWorldPoint({screenPosition.x, screenPosition.y, 0.0f}).xy();
    } else {
        // Through a perspective camera: where the ray meets the plane z = 0.
        const Ray ray = cam->ScreenPointToRay({screenPosition.x, screenPosition.y, 0.0f});
        if (std::fabs(ray.direction.z) < 1e-6f) return;
        // Solves origin.z + t * direction.z = 0: an origin at z = -10 with direction.z = 0.5 gives
        // t = 20. A negative t puts the plane behind the ray's start.
        const float t = -ray.origin.z / ray.direction.z;
        if (t < 0.0f) return;
        point = ray.GetPoint(t).xy();
    }
    const int mask = cam->cullingMask & eventMask & ~(1 << LayerMask::kIgnoreRaycast);
    std::vector<Collider2D*> hits = world_.OverlapPointAll(point, mask);
    std::stable_sort(hits.begin(), hits.end(), [&](const Collider2D* a, const Collider2D* b) {
        const Object& oa = a->gameObject();
        const Object& ob = b->gameObject();
        if (order_) {
            if (int o = order_(oa, ob); o != 0) return o < 0;
        }
        const float za = a->transform().position().z, zb = b->transform().position().z;
        if (za != zb) return za < zb;
        // Equal z falls back to the higher instance id. Colliders of one object tie, and
        // stable_sort keeps them in the query's order.
        return oa.instanceId() > ob.instanceId();
    });
    const float camZ = cam->transform().position().z;
    for (Collider2D* c : hits) {
        const float z = c->transform().position().z;
        results.push_back({&c->gameObject(), Vector3(point.x, point.y, z), std::fabs(z - camZ)});
    }
}

}  // namespace engine
