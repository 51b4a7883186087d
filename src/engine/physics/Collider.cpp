/*
 * Ties a 3D shape component to the physics world: enabling adds it, disabling or destroying
 * removes it, and a changed property rebuilds it. Outside a world, setters only store their value.
 */
#include "engine/physics/Collider.h"

#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/physics/BulletShape.h"
#include "engine/physics/Physics3DWorld.h"
#include "engine/physics/PhysicsModule.h"

namespace engine {

RV_REGISTER_TYPE(Collider)

void Collider::Describe(TypeBuilder<Collider>& b) {
    b.Field("isTrigger", &Collider::isTrigger_).Field("center", &Collider::center_);
}

// Defined here because the unique_ptr members need BulletShape and btCollisionObject complete, and
// the header only declares them.
Collider::Collider() = default;

Collider::~Collider() {
    if (world_) world_->RemoveCollider(*this, false);
}

// Both are tested because BuildShape may return null, leaving a collider without a shape.
bool Collider::inWorld() const {
    return world_ && shape_;
}

void Collider::OnEnable() {
    PhysicsModule::Of(gameObject().world().engine()).world3D().AddCollider(*this);
}

void Collider::OnDisable() {
    if (world_) world_->RemoveCollider(*this, true);
}

void Collider::OnDestroy() {
    if (world_) world_->RemoveCollider(*this, true);
}

void Collider::ShapeChanged() {
    if (world_) world_->RebuildCollider(*this);
}

void Collider::SetIsTrigger(bool on) {
    if (isTrigger_ == on) return;
    isTrigger_ = on;
    ShapeChanged();
}

void Collider::SetCenter(Vector3 center) {
    center_ = center;
    ShapeChanged();
}

}  // namespace engine
