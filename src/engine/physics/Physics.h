#pragma once

#include <vector>

#include "engine/core/LayerMask.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;
struct Ray;

// The 3D physics of the current engine, as game code calls it. Queries see the world as the last step
// (or SyncTransforms) left it; with no physics yet they find nothing.
class Physics {
public:
    static constexpr float kInfinity = 1e30f;

    static Vector3 gravity();
    static void SetGravity(Vector3 g);
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool on);
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);

    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = LayerMask::kDefaultRaycastLayers);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = LayerMask::kDefaultRaycastLayers);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
                        int layerMask = LayerMask::kDefaultRaycastLayers);
    static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction,
                                              float maxDistance = kInfinity,
                                              int layerMask = LayerMask::kDefaultRaycastLayers);
    // Colliders overlapping a box of these half extents at `center`, turned by `orientation`.
    static std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents,
                                             Quaternion orientation = Quaternion::Identity(),
                                             int layerMask = LayerMask::kEverything);
    static std::vector<Collider*> OverlapSphere(Vector3 center, float radius,
                                                int layerMask = LayerMask::kEverything);

    static void SyncTransforms();
};

}  // namespace engine
