#pragma once

#include <memory>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/LayerCollisionMatrix.h"
#include "engine/physics/PhysicsRegistry.h"
#include "engine/physics/RaycastHit.h"

class btCollisionObject;

namespace engine {

class Collider;
class ContactTracker3D;
class Engine;
class Rigidbody;

// The 3D simulation of one engine on Bullet (a discrete dynamics world over a dynamic AABB tree), with
// the same step as the 2D world: transforms moved by code go in, one solver step of exactly the fixed
// step, dynamic bodies' poses come out, then the contact callbacks. A Rigidbody's solid colliders form one
// compound shape; static colliders and triggers are collision objects of their own (triggers follow their
// body). Layers filter by the owning object: the body's object for a compound, else the collider's.
class Physics3DWorld {
public:
    explicit Physics3DWorld(Engine& engine);
    ~Physics3DWorld();
    Physics3DWorld(const Physics3DWorld&) = delete;
    Physics3DWorld& operator=(const Physics3DWorld&) = delete;

    Vector3 gravity() const;
    void SetGravity(Vector3 g);
    bool queriesHitTriggers = true;

    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    bool LayersCollide(int layerA, int layerB) const;

    void Step(float dt);
    void DispatchContacts();
    void SyncTransforms();

    bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask);
    // Every collider along the ray, nearest first.
    std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask);
    std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation,
                                      int layerMask);
    std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask);

    std::size_t bodyCount() const { return registry_.bodies().size(); }
    std::size_t colliderCount() const { return registry_.colliders().size(); }
    std::size_t touchingPairCount() const;

    // Called by the components.
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c, bool endContacts);
    void RebuildCollider(Collider& c);
    void ApplyBodySettings(Rigidbody& rb);
    void WritePose(Rigidbody& rb);

    // For the contact tracker and queries: the collider behind a collision object and a child index.
    Collider* ColliderOf(const btCollisionObject* obj, int childIndex) const;
    // The layer that filters a collision object.
    int LayerOf(const btCollisionObject* obj) const;

private:
    struct Impl;
    void Attach(Collider& c);
    void Detach(Collider& c);
    void RebuildBodyShape(Rigidbody& rb);
    void CreateOwnObject(Collider& c);
    void DestroyOwnObject(Collider& c);
    void PlaceOwnObject(Collider& c);
    void LocalPose(const Collider& c, Vector3& position, Quaternion& rotation) const;
    // Pushes moved transforms into the bodies and colliders (and a body's MovePosition with a step).
    void SyncIn(float dt);
    void SyncBodyIn(Rigidbody& rb, float dt);
    void SyncColliderIn(Collider& c);
    void WakeAround(const btCollisionObject& obj);
    bool Accepts(const Collider& c, int layerMask) const;

    using Registry = PhysicsRegistry<Physics3DWorld, Rigidbody, Collider>;

    Engine& engine_;
    std::unique_ptr<Impl> impl_;
    std::unique_ptr<ContactTracker3D> contacts_;
    Registry registry_{*this};
    LayerCollisionMatrix matrix_;
    bool inStep_ = false;
};

}  // namespace engine
