/*
 * Puts a component in front of a Bullet rigid body. The component's fields hold the settings, and
 * while it is in a world each setter also has the world apply them to the body. Velocities and
 * pose are read from the Bullet body when there is one, otherwise from the fields and the
 * transform. Enabling adds the body to the 3D world; disabling, destroying or deleting the
 * component takes it out.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/physics/BulletBody.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Physics3DWorld.h"
#include "engine/physics/PhysicsModule.h"

namespace engine {

using bullet::FromBt;
using bullet::ToBt;

RV_REGISTER_TYPE(Rigidbody)

void Rigidbody::Describe(TypeBuilder<Rigidbody>& b) {
    b.Field("isKinematic", &Rigidbody::isKinematic_)
        .Field("mass", &Rigidbody::mass_)
        .Field("useGravity", &Rigidbody::useGravity_)
        .Field("drag", &Rigidbody::drag_)
        .Field("angularDrag", &Rigidbody::angularDrag_)
        .Field("freezeRotation", &Rigidbody::freezeRotation_);
}

Rigidbody::Rigidbody() = default;

// Covers a component deleted while still in a world, which would otherwise be left with a pointer
// to it.
Rigidbody::~Rigidbody() {
    if (world_) world_->RemoveBody(*this);
}

void Rigidbody::OnEnable() {
    PhysicsModule::Of(gameObject().world().engine()).world3D().AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (world_) world_->RemoveBody(*this);
}

void Rigidbody::OnDestroy() {
    if (world_) world_->RemoveBody(*this);
}

// The new kind is stored first, so both world calls below already see it.
void Rigidbody::SetIsKinematic(bool on) {
    if (isKinematic_ == on) return;
    isKinematic_ = on;
    if (world_) {
        // The pose code gave it last stays.
        world_->SyncTransforms();
        world_->ApplyBodySettings(*this);
    }
}

void Rigidbody::SetMass(float mass) {
    // Keeps the mass above zero, since Bullet treats a body of zero mass as static; 0 or -5
    // becomes 0.0001.
    mass_ = mass > 1e-4f ? mass : 1e-4f;
    if (world_) world_->ApplyBodySettings(*this);
}

void Rigidbody::SetUseGravity(bool on) {
    useGravity_ = on;
    if (world_) world_->ApplyBodySettings(*this);
}

void Rigidbody::SetDrag(float drag) {
    drag_ = drag < 0.0f ? 0.0f : drag;
    if (world_) world_->ApplyBodySettings(*this);
}

void Rigidbody::SetAngularDrag(float drag) {
    angularDrag_ = drag < 0.0f ? 0.0f : drag;
    if (world_) world_->ApplyBodySettings(*this);
}

void Rigidbody::SetFreezeRotation(bool on) {
    freezeRotation_ = on;
    if (world_) world_->ApplyBodySettings(*this);
}

Vector3 Rigidbody::velocity() const {
    return body_ ? FromBt(body_->body->getLinearVelocity()) : velocity_;
}

// The field is written even with a body present, but velocity() then reads Bullet's value, which
// changes as the simulation runs.
void Rigidbody::SetVelocity(Vector3 v) {
    velocity_ = v;
    if (!body_) return;
    body_->body->setLinearVelocity(ToBt(v));
    // A sleeping body is not moved by the step, so it has to be woken for the new velocity to
    // show.
    body_->body->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
    return body_ ? FromBt(body_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vector3 radiansPerSecond) {
    angularVelocity_ = radiansPerSecond;
    if (!body_) return;
    body_->body->setAngularVelocity(ToBt(radiansPerSecond));
    body_->body->activate(true);
}

Vector3 Rigidbody::position() const {
    return body_ ? FromBt(body_->body->getWorldTransform().getOrigin()) : transform().position();
}

// Moves the transform and leaves it to the world's sync to carry the pose to the body, rather than
// writing to Bullet here.
void Rigidbody::SetPosition(Vector3 p) {
    transform().SetPosition(p);
    if (world_) world_->SyncTransforms();
}

Quaternion Rigidbody::rotation() const {
    return body_ ? FromBt(body_->body->getWorldTransform().getRotation()) : transform().rotation();
}

void Rigidbody::SetRotation(Quaternion q) {
    transform().SetRotation(q);
    if (world_) world_->SyncTransforms();
}

// For a kinematic body in the world this only records a target, so position() does not change yet,
// and a second call before the target is used replaces the first.
void Rigidbody::MovePosition(Vector3 p) {
    if (!body_ || !isKinematic_) {
        SetPosition(p);
        return;
    }
    movePosition_ = p;
}

void Rigidbody::MoveRotation(Quaternion q) {
    if (!body_ || !isKinematic_) {
        SetRotation(q);
        return;
    }
    moveRotation_ = q;
}

// Without a body, or on a kinematic one, the force is dropped, not kept for later. For mass 2 and
// a force of 10, Force accelerates by 5, Impulse adds 5 to the velocity at once, VelocityChange
// adds 10, and Acceleration accelerates by 10.
void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (!body_ || isKinematic_) return;
    btRigidBody& b = *body_->body;
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            b.applyCentralForce(f);
            break;
        case ForceMode::Impulse:
            b.applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            b.setLinearVelocity(b.getLinearVelocity() + f);
            break;
        case ForceMode::Acceleration:
            // Multiplying by the mass cancels Bullet's division by it.
            b.applyCentralForce(f * mass_);
            break;
    }
    b.activate(true);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (!body_ || isKinematic_) return;
    btRigidBody& b = *body_->body;
    const btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            b.applyTorque(t);
            break;
        case ForceMode::Impulse:
            b.applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            b.setAngularVelocity(b.getAngularVelocity() + t);
            break;
        case ForceMode::Acceleration:
            // Torque is inertia times angular acceleration. Bullet keeps the inverse tensor, so it
            // is inverted back: an inertia of 4 about an axis and a wanted 3 give a torque of 12.
            b.applyTorque(b.getInvInertiaTensorWorld().inverse() * t);
            break;
    }
    b.activate(true);
}

// A component without a body counts as sleeping.
bool Rigidbody::IsSleeping() const {
    return !body_ || !body_->body->isActive();
}

void Rigidbody::WakeUp() {
    if (body_) body_->body->activate(true);
}

void Rigidbody::Sleep() {
    if (body_ && !isKinematic_) body_->body->setActivationState(ISLAND_SLEEPING);
}

}  // namespace engine
