#pragma once

#include "engine/physics/ContactTracker.h"
#include "engine/physics/ContactTraits3D.h"

class btDispatcher;

namespace engine {

class Physics3DWorld;

// The contact tracker of the 3D world: after each step it passes the touching points of Bullet's
// contact manifolds to the shared pair bookkeeping (see ContactTracker).
class ContactTracker3D : public ContactTracker<ContactTraits3D> {
public:
    // Manifold points farther apart than this are not touching.
    static constexpr float kTouchDistance = 0.005f;

    // After a step: the pairs that began, stayed and ended.
    void Collect(const Physics3DWorld& world, btDispatcher& dispatcher);
};

}  // namespace engine
