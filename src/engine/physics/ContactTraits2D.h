/*
 * Binds the shared contact tracker to the 2D collider, vector, contact and handler types. The
 * tracker picks a callback from the tables by phase, and calls SetSides before each collision
 * callback to name the two sides from the receiver's view.
 */
#pragma once

#include <array>

#include "engine/math/Vector2.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/ContactPoint2D.h"
#include "engine/physics/ICollisionHandler2D.h"
#include "engine/physics/ITriggerHandler2D.h"

namespace engine {

// The 2D world's types and callbacks, for ContactTracker.
struct ContactTraits2D {
    using Collider = Collider2D;
    using Vector = Vector2;
    using Point = ContactPoint2D;
    using Collision = Collision2D;
    using TriggerHandler = ITriggerHandler2D;
    using CollisionHandler = ICollisionHandler2D;

    // Enter, Stay, Exit.
    static constexpr std::array kTriggerCalls{&ITriggerHandler2D::OnTriggerEnter2D,
                                              &ITriggerHandler2D::OnTriggerStay2D,
                                              &ITriggerHandler2D::OnTriggerExit2D};
    // Indexed by the tracker's Phase cast to a number: Exit is 2 and selects OnCollisionExit2D.
    // Changing the order here without changing Phase would send the wrong callback.
    static constexpr std::array kCollisionCalls{&ICollisionHandler2D::OnCollisionEnter2D,
                                                &ICollisionHandler2D::OnCollisionStay2D,
                                                &ICollisionHandler2D::OnCollisionExit2D};

    /// Fills in the two sides of a collision as `self` receives it.
    static void SetSides(Collision2D& col, Collider2D& other, Collider2D& self) {
        col.collider = &other;
        col.otherCollider = &self;
        col.rigidbody = other.attachedRigidbody();
        col.otherRigidbody = self.attachedRigidbody();
    }
};

}  // namespace engine
