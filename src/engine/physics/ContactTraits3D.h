#pragma once

#include <array>

#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ContactPoint.h"
#include "engine/physics/ICollisionHandler.h"
#include "engine/physics/ITriggerHandler.h"

namespace engine {

// The 3D world's types and callbacks, for ContactTracker.
struct ContactTraits3D {
    using Collider = engine::Collider;
    using Vector = Vector3;
    using Point = ContactPoint;
    using Collision = engine::Collision;
    using TriggerHandler = ITriggerHandler;
    using CollisionHandler = ICollisionHandler;

    // Enter, Stay, Exit.
    static constexpr std::array kTriggerCalls{
        &ITriggerHandler::OnTriggerEnter, &ITriggerHandler::OnTriggerStay, &ITriggerHandler::OnTriggerExit};
    static constexpr std::array kCollisionCalls{&ICollisionHandler::OnCollisionEnter,
                                                &ICollisionHandler::OnCollisionStay,
                                                &ICollisionHandler::OnCollisionExit};

    /// Fills in the two sides of a collision as `self` receives it.
    static void SetSides(Collision& col, Collider& other, Collider& self) {
        col.collider = &other;
        col.thisCollider = &self;
        col.rigidbody = other.attachedRigidbody();
    }
};

}  // namespace engine
