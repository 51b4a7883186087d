/*
 * Acts as the component's front to a Box2D body that exists only while the component is in the 2D
 * world. Enabling hands the component to the world, and disabling, destroying or destructing takes
 * it out again. Setters store their value first and then have the world apply it, except where the
 * world handles the whole change. Pose and velocity calls go straight to the body when there is
 * one, and otherwise fall back to the transform or the stored fields. Degrees are used outside and
 * radians inside, so angles are converted at this boundary.
 */
#include "engine/physics/Rigidbody2D.h"

#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/physics/Box2DMath.h"
#include "engine/physics/Physics2DWorld.h"
#include "engine/physics/PhysicsModule.h"

namespace engine {

using box2d::FromB2;
using box2d::ToB2;

RV_REGISTER_TYPE(Rigidbody2D)

void Rigidbody2D::Describe(TypeBuilder<Rigidbody2D>& b) {
    // The two velocity entries also pass their getters, because the members can lag behind what
    // the simulation has done to the body.
    b.Field("bodyType", &Rigidbody2D::bodyType_)
        .Field("simulated", &Rigidbody2D::simulated_)
        .Field("gravityScale", &Rigidbody2D::gravityScale_)
        .Field("mass", &Rigidbody2D::mass_)
        .Field("useAutoMass", &Rigidbody2D::useAutoMass_)
        .Field("collisionDetection", &Rigidbody2D::collisionDetection_)
        .Field("freezeRotation", &Rigidbody2D::freezeRotation_)
        .Field("drag", &Rigidbody2D::drag_)
        .Field("angularDrag", &Rigidbody2D::angularDrag_)
        .Field("velocity", &Rigidbody2D::velocity_, &Rigidbody2D::velocity)
        .Field("angularVelocity", &Rigidbody2D::angularVelocity_, &Rigidbody2D::angularVelocity);
}

Rigidbody2D::Rigidbody2D() = default;

Rigidbody2D::~Rigidbody2D() {
    // PhysicsRegistry::Remove clears world_, so whichever of disable, destroy or destructor runs
    // first does the removal and the later ones do nothing.
    if (world_) world_->RemoveBody(*this);
}

void Rigidbody2D::OnEnable() {
    PhysicsModule::Of(gameObject().world().engine()).world2D().AddBody(*this);
}

void Rigidbody2D::OnDisable() {
    if (world_) world_->RemoveBody(*this);
}

void Rigidbody2D::OnDestroy() {
    if (world_) world_->RemoveBody(*this);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    if (world_) {
        // The field is left to the world here, which still sees the old type when the call
        // arrives.
        world_->SetBodyType(*this, type);
    } else {
        bodyType_ = type;
    }
}

void Rigidbody2D::SetSimulated(bool on) {
    if (world_) {
        world_->SetSimulated(*this, on);
    } else {
        simulated_ = on;
    }
}

void Rigidbody2D::SetGravityScale(float scale) {
    gravityScale_ = scale;
    if (world_) world_->ApplyBodySettings(*this);
}

float Rigidbody2D::mass() const {
    // The computed mass exists only on a dynamic body in the world; otherwise the configured value
    // is reported, even with useAutoMass_ on.
    if (body_ && useAutoMass_ && body_->GetType() == b2_dynamicBody) return body_->GetMass();
    return mass_;
}

void Rigidbody2D::SetMass(float mass) {
    // Zero and negative masses become 0.0001, keeping the stored mass positive.
    mass_ = mass > 1e-4f ? mass : 1e-4f;
    if (world_) world_->ApplyMass(*this);
}

void Rigidbody2D::SetUseAutoMass(bool on) {
    useAutoMass_ = on;
    if (world_) world_->ApplyMass(*this);
}

void Rigidbody2D::SetCollisionDetectionMode(CollisionDetectionMode2D mode) {
    collisionDetection_ = mode;
    if (world_) world_->ApplyBodySettings(*this);
}

void Rigidbody2D::SetFreezeRotation(bool on) {
    freezeRotation_ = on;
    if (world_) world_->ApplyBodySettings(*this);
}

void Rigidbody2D::SetDrag(float drag) {
    drag_ = drag < 0.0f ? 0.0f : drag;
    if (world_) world_->ApplyBodySettings(*this);
}

void Rigidbody2D::SetAngularDrag(float drag) {
    angularDrag_ = drag < 0.0f ? 0.0f : drag;
    if (world_) world_->ApplyBodySettings(*this);
}

Vector2 Rigidbody2D::velocity() const {
    if (!body_) return velocity_;
    // While moving_ is set, the body carries the velocity that takes it to its target, so the
    // saved one is reported instead.
    return FromB2(moving_ ? ToB2(savedVelocity_) : body_->GetLinearVelocity());
}

void Rigidbody2D::SetVelocity(Vector2 v) {
    velocity_ = v;
    if (!body_) return;
    body_->SetLinearVelocity(ToB2(v));
    // A zero velocity does not wake a sleeping body.
    if (body_->GetType() != b2_staticBody && v.SqrMagnitude() > 0.0f) body_->SetAwake(true);
}

float Rigidbody2D::angularVelocity() const {
    if (!body_) return angularVelocity_;
    return body_->GetAngularVelocity() * box2d::kRadToDeg;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    angularVelocity_ = degreesPerSecond;
    if (!body_) return;
    body_->SetAngularVelocity(degreesPerSecond * box2d::kDegToRad);
    if (body_->GetType() != b2_staticBody && degreesPerSecond != 0.0f) body_->SetAwake(true);
}

Vector2 Rigidbody2D::position() const {
    if (!body_) return transform().position().xy();
    return FromB2(body_->GetPosition());
}

void Rigidbody2D::SetPosition(Vector2 p) {
    if (!body_) {
        Vector3 cur = transform().position();
        // Keeps the transform's z, which the 2D pose does not hold.
        transform().SetPosition({p.x, p.y, cur.z});
        return;
    }
    body_->SetTransform(ToB2(p), body_->GetAngle());
    if (body_->GetType() != b2_staticBody) body_->SetAwake(true);
    // Copies the new pose to the transform now, so that code reading it before the next step sees
    // the move.
    world_->WritePose(*this);
}

float Rigidbody2D::rotation() const {
    if (!body_) return box2d::AngleOf(transform()) * box2d::kRadToDeg;
    return body_->GetAngle() * box2d::kRadToDeg;
}

void Rigidbody2D::SetRotation(float degrees) {
    if (!body_) {
        // Without a body this replaces the whole rotation, so a tilt about x or y is lost.
        transform().SetRotation(Quaternion::Euler(0.0f, 0.0f, degrees));
        return;
    }
    body_->SetTransform(body_->GetPosition(), degrees * box2d::kDegToRad);
    if (body_->GetType() != b2_staticBody) body_->SetAwake(true);
    world_->WritePose(*this);
}

void Rigidbody2D::MovePosition(Vector2 p) {
    if (!body_) {
        SetPosition(p);
        return;
    }
    // Only recorded until a step uses it; a second call before then replaces the target. The angle
    // is kept separately, so either can be set alone.
    movePosition_ = p;
}

void Rigidbody2D::MoveRotation(float degrees) {
    if (!body_) {
        SetRotation(degrees);
        return;
    }
    moveAngle_ = degrees * box2d::kDegToRad;
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    if (!body_ || body_->GetType() != b2_dynamicBody) return;
    if (mode == ForceMode2D::Impulse) {
        body_->ApplyLinearImpulseToCenter(ToB2(force), true);
    } else {
        // A force accumulates until the step, while an impulse changes velocity at once: with mass
        // 2, an impulse of 10 adds 5 units per second, but a force of 10 over a 0.02 s step adds
        // 0.1.
        body_->ApplyForceToCenter(ToB2(force), true);
    }
}

void Rigidbody2D::AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode) {
    if (!body_ || body_->GetType() != b2_dynamicBody) return;
    if (mode == ForceMode2D::Impulse) {
        // A point away from the centre of mass also changes the spin.
        body_->ApplyLinearImpulse(ToB2(force), ToB2(worldPoint), true);
    } else {
        body_->ApplyForce(ToB2(force), ToB2(worldPoint), true);
    }
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!body_ || body_->GetType() != b2_dynamicBody) return;
    if (mode == ForceMode2D::Impulse) {
        body_->ApplyAngularImpulse(torque, true);
    } else {
        body_->ApplyTorque(torque, true);
    }
}

Vector2 Rigidbody2D::worldCenterOfMass() const {
    if (!body_) return transform().position().xy();
    return FromB2(body_->GetWorldCenter());
}

float Rigidbody2D::inertia() const {
    if (!body_) return 0.0f;
    // About the centre of mass.
    const b2Vec2 c = body_->GetLocalCenter();
    // Box2D gives the inertia about the body's origin, so the parallel axis term is taken off: 20
    // with mass 2 and a centre 3 away leaves 20 - 2 * 9 = 2.
    return body_->GetInertia() - body_->GetMass() * b2Dot(c, c);
}

bool Rigidbody2D::IsAwake() const {
    // False without a body, so IsSleeping is true for one outside the world.
    return body_ && body_->IsAwake();
}

void Rigidbody2D::WakeUp() {
    if (body_ && body_->GetType() != b2_staticBody) body_->SetAwake(true);
}

void Rigidbody2D::Sleep() {
    if (body_) body_->SetAwake(false);
}

}  // namespace engine
