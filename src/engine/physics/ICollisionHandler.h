#pragma once

namespace engine {

struct Collision;

// Implemented by components that hear 3D collisions of their object's colliders or of the colliders of
// their object's Rigidbody; timing as for 2D (after the step; Exit also when a side leaves the world).
class ICollisionHandler {
public:
    virtual ~ICollisionHandler() = default;
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
};

}  // namespace engine
