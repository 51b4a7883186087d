#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/physics/ContactTracker.h"
#include "engine/physics/ContactTraits2D.h"

class b2Contact;

namespace engine {

// The contact tracker of the 2D world: Box2D's contact listener tells it which contacts touch, and
// after each step it passes them to the shared pair bookkeeping (see ContactTracker).
class ContactTracker2D : public ContactTracker<ContactTraits2D> {
public:
    // From the contact listener, inside the solver or while shapes are removed: only notes which
    // contacts touch, and the bodies' relative velocity when one begins.
    void ContactBegan(b2Contact& contact);
    void ContactEnded(b2Contact& contact);
    // After a step: the pairs that began, stayed and ended.
    void Collect();

private:
    std::vector<b2Contact*> touching_;  // in the order they began
    std::unordered_map<b2Contact*, std::size_t> touchingIndex_;
    std::unordered_map<std::uint64_t, Vector2> beginVelocity_;
};

}  // namespace engine
