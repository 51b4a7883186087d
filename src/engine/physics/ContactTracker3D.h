#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/physics/ContactPoint.h"

class btDispatcher;

namespace engine {

class Collider;
class Physics3DWorld;

// Which pairs of 3D colliders touch, step by step, from the contact manifolds left by the step; gives
// Enter, Stay and Exit per pair of colliders and sends them after the step (see ContactTracker2D).
class ContactTracker3D {
public:
    static constexpr int kMaxPoints = 8;
    // Manifold points farther apart than this are not touching.
    static constexpr float kTouchDistance = 0.005f;

    void Collect(const Physics3DWorld& world, btDispatcher& dispatcher);
    void Dispatch();
    void EndContactsOf(const Collider& c);
    std::size_t pairCount() const { return pairs_.size(); }

private:
    enum class Phase { Enter, Stay, Exit };
    struct Pair {
        Ref<Collider> a, b;
        std::uint64_t stamp = 0;
        std::size_t event = 0;
        bool trigger = false;
        bool announced = false;
    };
    struct Event {
        std::uint64_t key = 0;
        Phase phase = Phase::Enter;
        Ref<Collider> a, b;
        bool trigger = false;
        const Collider* leaving = nullptr;
        Vector3 relativeVelocity;  // of b relative to a
        int pointCount = 0;
        std::array<ContactPoint, kMaxPoints> points{};  // normals point from b towards a
    };
    static Event ExitOf(std::uint64_t key, const Pair& p);
    void Deliver(const Event& e);
    void DeliverSide(const Event& e, bool toA);

    std::unordered_map<std::uint64_t, Pair> pairs_;
    std::vector<Event> events_;
    std::vector<Event> spare_;
    std::uint64_t stamp_ = 0;
    bool inDispatch_ = false;
};

}  // namespace engine
