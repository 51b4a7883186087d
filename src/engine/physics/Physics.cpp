/*
 * Forwards static calls to the 3D world of the current engine, so game code needs no world
 * pointer. Queries and reads go through Find, which accepts that there is no world and falls back
 * to a default or an empty result. Setters go through Make, so a value set early has a world to be
 * stored in.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Engine.h"
#include "engine/physics/Physics3DWorld.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/view/Camera.h"

namespace engine {

namespace {

// Null when there is no current physics module; it does not create one.
Physics3DWorld* Find() {
    PhysicsModule* m = PhysicsModule::Current();
    return m ? &m->world3D() : nullptr;
}

// Goes through the engine's module, made if needed; null only without a current engine.
Physics3DWorld* Make() {
    Engine* e = Engine::Current();
    return e ? &PhysicsModule::Of(*e).world3D() : nullptr;
}

}  // namespace

Vector3 Physics::gravity() {
    Physics3DWorld* w = Find();
    // With no world yet, reading gives this default and creates nothing.
    return w ? w->gravity() : Vector3{0.0f, -9.81f, 0.0f};
}

void Physics::SetGravity(Vector3 g) {
    if (Physics3DWorld* w = Make()) w->SetGravity(g);
}

bool Physics::queriesHitTriggers() {
    Physics3DWorld* w = Find();
    return w ? w->queriesHitTriggers : true;
}

void Physics::SetQueriesHitTriggers(bool on) {
    if (Physics3DWorld* w = Make()) w->queriesHitTriggers = on;
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (Physics3DWorld* w = Make()) w->IgnoreLayerCollision(layerA, layerB, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    Physics3DWorld* w = Find();
    // No world means no ignored pairs, so the answer is false.
    return w && w->GetIgnoreLayerCollision(layerA, layerB);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask) {
    Physics3DWorld* w = Find();
    return w && w->Raycast(origin, direction, hit, maxDistance, layerMask);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask) {
    // For callers who want only yes or no; the hit is thrown away.
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                            int layerMask) {
    Physics3DWorld* w = Find();
    return w ? w->RaycastAll(origin, direction, maxDistance, layerMask) : std::vector<RaycastHit>{};
}

std::vector<Collider*> Physics::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation,
                                           int layerMask) {
    Physics3DWorld* w = Find();
    return w ? w->OverlapBox(center, halfExtents, orientation, layerMask) : std::vector<Collider*>{};
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, int layerMask) {
    Physics3DWorld* w = Find();
    return w ? w->OverlapSphere(center, radius, layerMask) : std::vector<Collider*>{};
}

void Physics::SyncTransforms() {
    // Without a world there is nothing to push into, so none is made.
    if (Physics3DWorld* w = Find()) w->SyncTransforms();
}

}  // namespace engine
