#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class Physics3DWorld;
struct BulletBody;

enum class ForceMode { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5 };

// A 3D body simulated by the physics world: dynamic, or kinematic (moved by code, pushing dynamic
// bodies). Colliders on its object and on child objects without a body of their own belong to it.
// Angular velocity is radians per second. Serialized: "isKinematic", "mass", "useGravity", "drag",
// "angularDrag", "freezeRotation".
class Rigidbody : public Component {
    RV_COMPONENT(Rigidbody, Component)
public:
    Rigidbody();
    ~Rigidbody() override;

    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool on);
    float mass() const { return mass_; }
    void SetMass(float mass);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool on);
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool on);

    Vector3 velocity() const;
    void SetVelocity(Vector3 v);
    Vector3 angularVelocity() const;
    void SetAngularVelocity(Vector3 radiansPerSecond);
    Vector3 position() const;
    void SetPosition(Vector3 p);
    Quaternion rotation() const;
    void SetRotation(Quaternion q);
    // Kinematic bodies move there through the next step (pushing what is in the way); others teleport.
    void MovePosition(Vector3 p);
    void MoveRotation(Quaternion q);

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    bool IsSleeping() const;
    void WakeUp();
    void Sleep();
    const std::vector<Collider*>& attachedColliders() const { return colliders_; }
    bool inWorld() const { return body_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class Physics3DWorld;
    template <class, class, class>
    friend class PhysicsRegistry;

    bool isKinematic_ = false;
    float mass_ = 1.0f;
    bool useGravity_ = true;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool freezeRotation_ = false;
    Vector3 velocity_;
    Vector3 angularVelocity_;

    Physics3DWorld* world_ = nullptr;
    std::unique_ptr<BulletBody> body_;
    std::vector<Collider*> colliders_;  // every collider that belongs to it
    std::vector<Collider*> compound_;   // the solid ones, in the order of the compound's children
    int slot_ = -1;
    bool leaving_ = false;
    Vector3 syncedPosition_;
    Quaternion syncedRotation_;
    std::optional<Vector3> movePosition_;
    std::optional<Quaternion> moveRotation_;
};

}  // namespace engine
