#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

// Which pairs of colliders touch, pass by pass, and the callbacks that follow; one bookkeeping for the
// 2D and the 3D world, whose types and callbacks come from `Traits` (ContactTraits2D, ContactTraits3D).
//
// After each step the world reports its touching contacts (BeginPass, Note for each, EndPass).
// Compared with the last pass they give Enter, Stay and Exit per pair of colliders, however many shapes
// or manifolds a pair has. Dispatch sends the callbacks after the step, never from the solver; they may
// change the world, end pairs or even step again. Each side of a pair hears Enter first, then Stay,
// and Exit only after its Enter. A collider leaving the world ends its pairs at once (EndContactsOf):
// the other side hears Exit, the leaving side nothing.
template <class Traits>
class ContactTracker {
public:
    using Collider = typename Traits::Collider;
    using Point = typename Traits::Point;
    using Vector = typename Traits::Vector;
    static constexpr int kMaxPoints = 8;

    /// Sends the callbacks found by the passes since the last Dispatch.
    void Dispatch();
    /// The collider leaves the simulation: its pairs end now, with Exit to the other side.
    void EndContactsOf(const Collider& c);
    /// Whether the two colliders touched in the last pass.
    bool IsTouching(const Collider& a, const Collider& b) const;
    /// Whether the collider touched one on a layer of `layerMask` in the last pass.
    bool IsTouchingLayers(const Collider& c, int layerMask) const;
    /// Pairs touching after the last pass.
    std::size_t pairCount() const { return pairs_.size(); }

protected:
    enum class Phase { Enter, Stay, Exit };  // the order of the traits' callback tables
    struct Pair {
        Ref<Collider> a, b;  // a has the smaller serial
        std::uint64_t stamp = 0;
        std::size_t event = 0;
        bool trigger = false;
        bool heardA = false, heardB = false;  // the side was sent Enter: Stays follow, an Exit is owed
        Vector relativeVelocity;  // of b relative to a, where the world keeps one for the pair's life
        bool heard() const { return heardA || heardB; }
    };
    struct Event {
        std::uint64_t key = 0;
        bool exit = false;  // the pair ended; else it touches (Enter to a side new to it, else Stay)
        bool owedA = false, owedB = false;  // an exit's receivers: the sides that heard Enter and stay in
        Ref<Collider> a, b;
        bool trigger = false;
        Vector relativeVelocity;  // of b relative to a
        int pointCount = 0;
        std::array<Point, kMaxPoints> points{};  // normals point from b towards a
    };
    // A touching contact as noted in a pass.
    struct Touch {
        Pair& pair;
        Event& event;  // the pair's callback of this pass: the contact's points go in it
        bool flipped;  // the world's sides were swapped to put the smaller serial first
        bool began;    // the pair is new
        bool first;    // the pair's first contact in this pass
    };

    /// The key of the pair of `a` and `b`; `flipped` tells whether `b` has the smaller serial.
    static std::uint64_t PairKey(const Collider& a, const Collider& b, bool& flipped);
    /// Starts a pass over the world's touching contacts.
    void BeginPass() { ++stamp_; }
    /// A touching contact between the world's sides `a` and `b` (two colliders) in this pass.
    Touch Note(Collider& a, Collider& b, bool trigger);
    /// Room for one more point of the event's contacts; null when it is full.
    static Point* AddPoint(Event& e);
    /// Ends the pass: the pairs it did not touch end, with Exit where Enter was sent.
    void EndPass();

private:
    static Event ExitOf(std::uint64_t key, const Pair& p);
    void Deliver(const Event& e);
    void DeliverSide(const Event& e, bool toA, Phase phase);

    std::unordered_map<std::uint64_t, Pair> pairs_;
    std::vector<Event> events_;
    std::vector<Event> spare_;
    std::uint64_t stamp_ = 0;
    bool inDispatch_ = false;
};

}  // namespace engine
