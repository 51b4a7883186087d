#pragma once

#include <vector>

#include "engine/core/LayerMask.h"
#include "engine/math/Vector2.h"
#include "engine/physics/RaycastHit2D.h"

namespace engine {

class Collider2D;

// The 2D physics of the current engine, as game code calls it. Queries see the world as the last step
// (or SyncTransforms) left it; with no physics yet they find nothing (settings make it, with the project's
// physics settings). Angles are degrees.
class Physics2D {
public:
    static constexpr float kInfinity = 1e30f;

    static Vector2 gravity();
    static void SetGravity(Vector2 g);
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool on);
    static bool queriesStartInColliders();
    static void SetQueriesStartInColliders(bool on);

    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    static int GetLayerCollisionMask(int layer);
    static void SetLayerCollisionMask(int layer, int mask);

    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = kInfinity,
                                int layerMask = LayerMask::kDefaultRaycastLayers);
    static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance = kInfinity,
                                                int layerMask = LayerMask::kDefaultRaycastLayers);
    static Collider2D* OverlapPoint(Vector2 point, int layerMask = LayerMask::kDefaultRaycastLayers);
    static std::vector<Collider2D*> OverlapPointAll(Vector2 point,
                                                    int layerMask = LayerMask::kDefaultRaycastLayers);
    static Collider2D* OverlapBox(Vector2 point, Vector2 size, float angle,
                                  int layerMask = LayerMask::kDefaultRaycastLayers);
    static std::vector<Collider2D*> OverlapBoxAll(Vector2 point, Vector2 size, float angle,
                                                  int layerMask = LayerMask::kDefaultRaycastLayers);
    static Collider2D* OverlapCircle(Vector2 point, float radius,
                                     int layerMask = LayerMask::kDefaultRaycastLayers);
    static std::vector<Collider2D*> OverlapCircleAll(Vector2 point, float radius,
                                                     int layerMask = LayerMask::kDefaultRaycastLayers);
    static bool IsTouching(const Collider2D& a, const Collider2D& b);

    // Pushes transforms moved by code into the world now.
    static void SyncTransforms();
    // Steps the 2D and 3D worlds by `step` seconds now and sends the callbacks.
    static void Simulate(float step);
};

}  // namespace engine
