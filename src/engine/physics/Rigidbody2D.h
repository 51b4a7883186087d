#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

class b2Body;

namespace engine {

class Collider2D;
class Physics2DWorld;

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
enum class CollisionDetectionMode2D { Discrete = 0, Continuous = 1 };
enum class ForceMode2D { Force = 0, Impulse = 1 };

// A 2D body simulated by the physics world. Colliders on its object and on child objects without a
// body of their own belong to it. Angles are degrees, angular velocity degrees per second.
// Serialized: "bodyType" (0 dynamic, 1 kinematic, 2 static), "simulated", "gravityScale", "mass",
// "useAutoMass", "collisionDetection" (0 discrete, 1 continuous), "freezeRotation", "drag",
// "angularDrag", "velocity", "angularVelocity".
class Rigidbody2D : public Component {
    RV_COMPONENT(Rigidbody2D, Component)
public:
    Rigidbody2D();
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return bodyType_; }
    // Keeps the body where it is; velocities set afterwards apply.
    void SetBodyType(RigidbodyType2D type);
    bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }
    // A body out of the simulation has no contacts and is found by no query.
    bool simulated() const { return simulated_; }
    void SetSimulated(bool on);
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    // With useAutoMass the mass comes from the colliders' areas and densities; otherwise it is `mass`.
    float mass() const;
    void SetMass(float mass);
    bool useAutoMass() const { return useAutoMass_; }
    void SetUseAutoMass(bool on);
    CollisionDetectionMode2D collisionDetectionMode() const { return collisionDetection_; }
    void SetCollisionDetectionMode(CollisionDetectionMode2D mode);
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool on);
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);

    Vector2 velocity() const;
    void SetVelocity(Vector2 v);
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    // The body's pose; setting it moves the body and its transform at once.
    Vector2 position() const;
    void SetPosition(Vector2 p);
    float rotation() const;
    void SetRotation(float degrees);
    // Moves a body to a pose through the next step, with the velocity that takes it there (pushing
    // what is in the way), as a dragged kinematic body should.
    void MovePosition(Vector2 p);
    void MoveRotation(float degrees);

    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    Vector2 worldCenterOfMass() const;
    float inertia() const;
    bool IsAwake() const;
    bool IsSleeping() const { return !IsAwake(); }
    void WakeUp();
    void Sleep();
    // Colliders that belong to this body now.
    const std::vector<Collider2D*>& attachedColliders() const { return colliders_; }
    int attachedColliderCount() const { return static_cast<int>(colliders_.size()); }
    bool inWorld() const { return body_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class Physics2DWorld;
    template <class, class, class>
    friend class PhysicsRegistry;

    RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
    bool simulated_ = true;
    float gravityScale_ = 1.0f;
    float mass_ = 1.0f;
    bool useAutoMass_ = false;
    CollisionDetectionMode2D collisionDetection_ = CollisionDetectionMode2D::Discrete;
    bool freezeRotation_ = false;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    Vector2 velocity_;  // while out of the world
    float angularVelocity_ = 0.0f;

    // Owned by the world while the body is in it.
    Physics2DWorld* world_ = nullptr;
    b2Body* body_ = nullptr;
    std::vector<Collider2D*> colliders_;
    int slot_ = -1;
    bool leaving_ = false;            // being taken out: colliders look past it for a body
    Vector2 syncedPosition_;          // the pose body and transform last agreed on
    float syncedAngle_ = 0.0f;        // radians
    Vector2 syncedAxis_{1.0f, 0.0f};  // its cosine and sine
    std::optional<Vector2> movePosition_;
    std::optional<float> moveAngle_;  // radians
    bool moving_ = false;             // velocities below are restored after the step of a move
    Vector2 savedVelocity_;
    float savedAngularVelocity_ = 0.0f;
    // For the continuous pass: the centre of mass and angle (radians) before the step numbered
    // `stepStartSerial_`, and the step whose pass found this body meeting nothing.
    Vector2 stepStartCenter_;
    float stepStartAngle_ = 0.0f;
    std::uint64_t stepStartSerial_ = 0;
    std::uint64_t sweptSerial_ = 0;
};

}  // namespace engine
