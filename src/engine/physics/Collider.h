#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

class btCollisionObject;

namespace engine {

class Physics3DWorld;
class Rigidbody;
class Transform;
struct BulletShape;

// A 3D shape in the physics world. It belongs to the nearest Rigidbody on its object or above it; with
// none it is static where its transform puts it. Scale (lossyScale) scales the shape; every property can
// change at run time. Serialized: "isTrigger", "center".
class Collider : public Component {
    RV_COMPONENT(Collider, Component)
public:
    Collider();
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool on);
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 center);

    // The body this collider belongs to; null when it is static.
    Rigidbody* attachedRigidbody() const { return host_; }
    // Whether it has a shape in the world now.
    bool inWorld() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    // The shape in this collider's space with `scale` applied; null when there is nothing to collide.
    virtual std::unique_ptr<BulletShape> BuildShape(Vector3 scale) const = 0;
    // Call after a change of shape: rebuilds at once while in the world.
    void ShapeChanged();

    bool isTrigger_ = false;
    Vector3 center_;

private:
    friend class Physics3DWorld;
    template <class, class, class>
    friend class PhysicsRegistry;
    template <class>
    friend class ContactTracker;

    Physics3DWorld* world_ = nullptr;
    Rigidbody* host_ = nullptr;
    std::unique_ptr<BulletShape> shape_;
    std::unique_ptr<btCollisionObject> object_;  // own object: static colliders and triggers
    std::uint32_t serial_ = 0;
    int slot_ = -1;
    int layer_ = 0;
    Vector3 scale_{1.0f, 1.0f, 1.0f};  // the lossyScale the shape was made with
    Vector3 localPosition_;            // pose in the host's frame (world pose without a host)
    Quaternion localRotation_;
    std::vector<const Transform*> path_;
};

}  // namespace engine
