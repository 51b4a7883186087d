#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/physics/ContactPoint2D.h"

class b2Contact;

namespace engine {

class Collider2D;

// Which pairs of 2D colliders touch, step by step, and the callbacks that follow: after each step the
// world's touching contacts are compared with the last step's, giving Enter, Stay and Exit per pair of
// colliders (however many shapes each has). Callbacks are sent after the step, never from the solver.
class ContactTracker2D {
public:
    static constexpr int kMaxPoints = 8;

    // From the contact listener, inside the solver or while shapes are removed: only notes which
    // contacts touch, and the bodies' relative velocity when one begins.
    void ContactBegan(b2Contact& contact);
    void ContactEnded(b2Contact& contact);
    // After a step: the pairs that began, stayed and ended.
    void Collect();
    // Sends the callbacks found by the Collects since the last Dispatch.
    void Dispatch();
    // The collider leaves the simulation: its pairs end now, with Exit to the other side.
    void EndContactsOf(const Collider2D& c);

    bool IsTouching(const Collider2D& a, const Collider2D& b) const;
    bool IsTouchingLayers(const Collider2D& c, int layerMask) const;
    std::size_t pairCount() const { return pairs_.size(); }

private:
    enum class Phase { Enter, Stay, Exit };
    struct Pair {
        Ref<Collider2D> a, b;  // a has the smaller serial
        std::uint64_t stamp = 0;
        std::size_t event = 0;
        bool trigger = false;
        bool announced = false;    // Enter was sent: an Exit is owed
        Vector2 relativeVelocity;  // of b relative to a when it began
    };
    struct Event {
        std::uint64_t key = 0;
        Phase phase = Phase::Enter;
        Ref<Collider2D> a, b;
        bool trigger = false;
        Vector2 relativeVelocity;
        const Collider2D* leaving = nullptr;  // the side taken out, which hears nothing
        int pointCount = 0;
        std::array<ContactPoint2D, kMaxPoints> points{};  // normals point from b towards a
    };
    static std::uint64_t Key(const Collider2D& a, const Collider2D& b);
    static Event ExitOf(std::uint64_t key, const Pair& p);
    void Deliver(const Event& e);
    void DeliverSide(const Event& e, bool toA);

    std::vector<b2Contact*> touching_;  // in the order they began
    std::unordered_map<b2Contact*, std::size_t> touchingIndex_;
    std::unordered_map<std::uint64_t, Pair> pairs_;
    std::unordered_map<std::uint64_t, Vector2> beginVelocity_;
    std::vector<Event> events_;
    std::vector<Event> spare_;
    bool inDispatch_ = false;
    std::uint64_t stamp_ = 0;
};

}  // namespace engine
