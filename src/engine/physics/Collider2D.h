#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "engine/math/Affine2D.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

class b2Body;
class b2Fixture;

namespace engine {

class Physics2DWorld;
class Rigidbody2D;
class ShapeBuilder2D;
class Transform;

// A 2D shape in the physics world. It belongs to the body of the nearest Rigidbody2D on its object or
// above it; with none it is static where its transform puts it. Every property can change at run time:
// the shapes are rebuilt at once. Scale (lossyScale) scales the shape.
// Serialized: "isTrigger", "offset", "density", "friction", "bounciness".
class Collider2D : public Component {
    RV_COMPONENT(Collider2D, Component)
public:
    Collider2D();
    ~Collider2D() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool on);
    Vector2 offset() const { return offset_; }
    void SetOffset(Vector2 offset);
    float density() const { return density_; }
    void SetDensity(float density);
    float friction() const { return friction_; }
    void SetFriction(float friction);
    float bounciness() const { return bounciness_; }
    void SetBounciness(float bounciness);

    // The body this collider belongs to; null when it is static.
    Rigidbody2D* attachedRigidbody() const { return host_; }
    // Shapes in the world: 0 when disabled or too small to simulate.
    int shapeCount() const { return static_cast<int>(fixtures_.size()); }
    // World-space box around the shapes; empty when none are in the world.
    Rect bounds() const;
    bool OverlapPoint(Vector2 worldPoint) const;
    // Whether this collider touched `other` in the last physics step.
    bool IsTouching(const Collider2D& other) const;
    bool IsTouchingLayers(int layerMask = LayerMask::kEverything) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    // Adds the shapes in this collider's local space; the builder maps them into the body's frame.
    virtual void BuildShapes(ShapeBuilder2D& out) const = 0;
    // Call after a change of shape: rebuilds at once while in the world.
    void ShapeChanged();

    bool isTrigger_ = false;
    Vector2 offset_;
    float density_ = 1.0f;
    float friction_ = 0.4f;
    float bounciness_ = 0.0f;

private:
    friend class Physics2DWorld;
    template <class, class, class>
    friend class PhysicsRegistry;
    template <class>
    friend class ContactTracker;

    // Owned by the world while the collider is in it.
    Physics2DWorld* world_ = nullptr;
    Rigidbody2D* host_ = nullptr;
    b2Body* body_ = nullptr;  // the host's body, or this collider's own static body
    std::vector<b2Fixture*> fixtures_;
    std::uint32_t serial_ = 0;
    int slot_ = -1;
    int layer_ = 0;                       // the object's layer when the shapes were made
    Affine2D toBody_;                     // local space to the body's frame when the shapes were made
    std::vector<const Transform*> path_;  // transforms from this one up to the host's (or the root)
    Vector2 staticPosition_;              // own static body's pose
    Vector2 staticAxis_{1.0f, 0.0f};      // cosine and sine of its angle
};

}  // namespace engine
