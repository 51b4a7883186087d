#pragma once

namespace engine {

class Collider2D;

// Implemented by components that hear 2D triggers (a pair where either collider is a trigger), with
// the same timing as ICollisionHandler2D. `other` is the other side's collider.
class ITriggerHandler2D {
public:
    virtual ~ITriggerHandler2D() = default;
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerStay2D(Collider2D& /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
};

}  // namespace engine
