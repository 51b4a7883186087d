#pragma once

namespace engine {

struct Collision2D;

// Implemented by components that hear 2D collisions of their object's colliders, or of the colliders
// attached to their object's body. Called after the physics step of a fixed step: Enter when two
// colliders begin to touch, Stay every fixed step while they touch, Exit when they part or one of them
// is disabled, destroyed, deactivated or taken out of the simulation (then only the other side hears it).
class ICollisionHandler2D {
public:
    virtual ~ICollisionHandler2D() = default;
    virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
    virtual void OnCollisionStay2D(const Collision2D& /*collision*/) {}
    virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}
};

}  // namespace engine
