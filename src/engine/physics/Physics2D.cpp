/*
 * Forwards static calls to the 2D world of the current engine. Settings, read or written, go
 * through Make, so even a first read comes from a real world and not from a guess. Queries and
 * SyncTransforms go through Find and give an empty result or do nothing when there is no world.
 * Simulate goes to the physics module itself.
 */
#include "engine/physics/Physics2D.h"

#include "engine/core/Engine.h"
#include "engine/physics/Physics2DWorld.h"
#include "engine/physics/PhysicsModule.h"

namespace engine {

namespace {

// Creates nothing, so a query made before physics exists stays cheap and leaves no world behind.
Physics2DWorld* Find() {
    PhysicsModule* m = PhysicsModule::Current();
    return m ? &m->world2D() : nullptr;
}

// For settings, read or written: made (with the project's settings) when the engine has no physics yet.
Physics2DWorld* Make() {
    // Null only without a current engine; callers then fall back to a default or drop the setting.
    Engine* e = Engine::Current();
    return e ? &PhysicsModule::Of(*e).world2D() : nullptr;
}

}  // namespace

Vector2 Physics2D::gravity() {
    Physics2DWorld* w = Make();
    // The fallback is reached only when no engine is current.
    return w ? w->gravity() : Vector2{0.0f, -9.81f};
}

void Physics2D::SetGravity(Vector2 g) {
    if (Physics2DWorld* w = Make()) w->SetGravity(g);
}

bool Physics2D::queriesHitTriggers() {
    Physics2DWorld* w = Make();
    return w ? w->queriesHitTriggers : true;
}

void Physics2D::SetQueriesHitTriggers(bool on) {
    if (Physics2DWorld* w = Make()) w->queriesHitTriggers = on;
}

bool Physics2D::queriesStartInColliders() {
    Physics2DWorld* w = Make();
    return w ? w->queriesStartInColliders : true;
}

void Physics2D::SetQueriesStartInColliders(bool on) {
    if (Physics2DWorld* w = Make()) w->queriesStartInColliders = on;
}

void Physics2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (Physics2DWorld* w = Make()) w->IgnoreLayerCollision(layerA, layerB, ignore);
}

bool Physics2D::GetIgnoreLayerCollision(int layerA, int layerB) {
    Physics2DWorld* w = Make();
    // Without an engine no pair counts as ignored, which agrees with the full mask that
    // GetLayerCollisionMask returns then.
    return w && w->GetIgnoreLayerCollision(layerA, layerB);
}

int Physics2D::GetLayerCollisionMask(int layer) {
    Physics2DWorld* w = Make();
    return w ? w->GetLayerCollisionMask(layer) : LayerMask::kEverything;
}

void Physics2D::SetLayerCollisionMask(int layer, int mask) {
    if (Physics2DWorld* w = Make()) w->SetLayerCollisionMask(layer, mask);
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    Physics2DWorld* w = Find();
    // With no world the caller gets a default-made hit, not an error.
    return w ? w->Raycast(origin, direction, distance, layerMask) : RaycastHit2D{};
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance,
                                                int layerMask) {
    Physics2DWorld* w = Find();
    return w ? w->RaycastAll(origin, direction, distance, layerMask) : std::vector<RaycastHit2D>{};
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
    Physics2DWorld* w = Find();
    // Null when there is no world, so check the result before using it.
    return w ? w->OverlapPoint(point, layerMask) : nullptr;
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, int layerMask) {
    Physics2DWorld* w = Find();
    return w ? w->OverlapPointAll(point, layerMask) : std::vector<Collider2D*>{};
}

Collider2D* Physics2D::OverlapBox(Vector2 point, Vector2 size, float angle, int layerMask) {
    Physics2DWorld* w = Find();
    return w ? w->OverlapBox(point, size, angle, layerMask) : nullptr;
}

std::vector<Collider2D*> Physics2D::OverlapBoxAll(Vector2 point, Vector2 size, float angle, int layerMask) {
    Physics2DWorld* w = Find();
    // The list forms return an empty vector without a world, so callers can loop over the result
    // without a check.
    return w ? w->OverlapBoxAll(point, size, angle, layerMask) : std::vector<Collider2D*>{};
}

Collider2D* Physics2D::OverlapCircle(Vector2 point, float radius, int layerMask) {
    Physics2DWorld* w = Find();
    return w ? w->OverlapCircle(point, radius, layerMask) : nullptr;
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 point, float radius, int layerMask) {
    Physics2DWorld* w = Find();
    return w ? w->OverlapCircleAll(point, radius, layerMask) : std::vector<Collider2D*>{};
}

bool Physics2D::IsTouching(const Collider2D& a, const Collider2D& b) {
    Physics2DWorld* w = Find();
    // Asks the world about this one pair; without a world nothing touches.
    return w && w->IsTouching(a, b);
}

void Physics2D::SyncTransforms() {
    // Needed before a query that must see transforms moved since the last step.
    if (Physics2DWorld* w = Find()) w->SyncTransforms();
}

void Physics2D::Simulate(float step) {
    Engine* e = Engine::Current();
    // Goes through the module and not world2D, because one call steps both worlds and sends their
    // callbacks. It makes the physics if the engine has none yet, and does nothing without an
    // engine.
    if (e) PhysicsModule::Of(*e).Simulate(step);
}

}  // namespace engine
