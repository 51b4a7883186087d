#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Affine2D.h"
#include "engine/math/Vector2.h"
#include "engine/physics/LayerCollisionMatrix.h"
#include "engine/physics/PhysicsRegistry.h"
#include "engine/physics/RaycastHit2D.h"

class b2Body;
class b2World;

namespace engine {

class Collider2D;
class ContactTracker2D;
class Engine;
class Rigidbody2D;
enum class RigidbodyType2D;

// The 2D simulation of one engine on Box2D. Each fixed step: transforms that code moved are pushed into
// the bodies, the world steps, dynamic and kinematic bodies write their poses back to their transforms
// (x, y and the rotation about z; z stays), then the contact callbacks run. Nothing of the world changes
// inside the solver: callbacks and the changes they make happen after it.
class Physics2DWorld {
public:
    explicit Physics2DWorld(Engine& engine);
    ~Physics2DWorld();
    Physics2DWorld(const Physics2DWorld&) = delete;
    Physics2DWorld& operator=(const Physics2DWorld&) = delete;

    Engine& engine() const { return engine_; }

    Vector2 gravity() const;
    void SetGravity(Vector2 g);
    int velocityIterations = 8;
    int positionIterations = 3;
    // Whether queries report trigger colliders.
    bool queriesHitTriggers = true;
    // Whether a ray that starts inside a collider hits it (at its start, fraction 0).
    bool queriesStartInColliders = true;

    // The collision matrix: colliders on layers that ignore each other never touch.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    int GetLayerCollisionMask(int layer) const;
    void SetLayerCollisionMask(int layer, int mask);
    bool LayersCollide(int layerA, int layerB) const;

    // One step: sync in, solve, sync out and find contacts (Step); then the callbacks (DispatchContacts).
    void Step(float dt);
    void DispatchContacts();
    // Pushes transforms that code moved into the world now (queries do it themselves).
    void SyncTransforms();

    RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask);
    // Every hit along the ray, nearest first, one per collider.
    std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance, int layerMask);
    Collider2D* OverlapPoint(Vector2 point, int layerMask);
    std::vector<Collider2D*> OverlapPointAll(Vector2 point, int layerMask);
    // A box of `size` centred on `center`, turned by `angle` degrees.
    Collider2D* OverlapBox(Vector2 center, Vector2 size, float angle, int layerMask);
    std::vector<Collider2D*> OverlapBoxAll(Vector2 center, Vector2 size, float angle, int layerMask);
    Collider2D* OverlapCircle(Vector2 center, float radius, int layerMask);
    std::vector<Collider2D*> OverlapCircleAll(Vector2 center, float radius, int layerMask);
    bool IsTouching(const Collider2D& a, const Collider2D& b) const;
    bool IsTouchingLayers(const Collider2D& c, int layerMask) const;

    std::size_t bodyCount() const { return registry_.bodies().size(); }
    std::size_t colliderCount() const { return registry_.colliders().size(); }
    // Pairs of colliders touching after the last step.
    std::size_t touchingPairCount() const;

    // Called by the components.
    void AddBody(Rigidbody2D& rb);
    void RemoveBody(Rigidbody2D& rb);
    void AddCollider(Collider2D& c);
    // `endContacts`: the collider leaves the simulation, so its touching pairs end now (Exit to the others).
    void RemoveCollider(Collider2D& c, bool endContacts);
    void RebuildCollider(Collider2D& c);
    void ApplyBodySettings(Rigidbody2D& rb);
    void ApplyMass(Rigidbody2D& rb);
    void SetBodyType(Rigidbody2D& rb, RigidbodyType2D type);
    void SetSimulated(Rigidbody2D& rb, bool on);
    // Writes a body's pose to its transform.
    void WritePose(Rigidbody2D& rb);
    // Ends the touching pairs of a collider now, with Exit to the other side.
    void EndContactsOf(Collider2D& c);

private:
    struct Filter;
    struct Listener;
    void Attach(Collider2D& c);
    void Detach(Collider2D& c);
    void CreateFixtures(Collider2D& c);
    void DestroyFixtures(Collider2D& c);
    Affine2D ToBodyFrame(const Collider2D& c) const;
    // Pushes moved transforms into the bodies and colliders (and a body's MovePosition with a step).
    void SyncIn(float dt);
    void SyncBodyIn(Rigidbody2D& rb, float dt);
    void SyncColliderIn(Collider2D& c);
    bool Accepts(const Collider2D& c, int layerMask) const;
    // The continuous pass: each continuous body moved by the step goes back to its earliest impact
    // along its sweep with a shape it was not touching when the step began.
    bool AnyContinuousBody() const;
    void RecordStepStart();
    void SolveContinuous();

    using Registry = PhysicsRegistry<Physics2DWorld, Rigidbody2D, Collider2D>;

    Engine& engine_;
    std::unique_ptr<Filter> filter_;
    std::unique_ptr<Listener> listener_;
    std::unique_ptr<b2World> world_;
    std::unique_ptr<ContactTracker2D> contacts_;
    Registry registry_{*this};
    LayerCollisionMatrix matrix_;
    bool inStep_ = false;
    std::uint64_t stepSerial_ = 0;
};

}  // namespace engine
