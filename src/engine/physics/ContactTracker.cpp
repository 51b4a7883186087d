/*
 * Turns the touching contacts noted in each pass into Enter, Stay and Exit callbacks for the two
 * sides of a collider pair. Note files a contact under its pair and opens one touching event per
 * pair and pass, EndPass drops the pairs whose stamp is old, and Dispatch later drains the event
 * list. Enter or Stay is chosen only at delivery, from the pair's heard flags, so a pair that
 * begins and ends between two dispatches makes no call. EndContactsOf bypasses the list and
 * delivers its exits at once.
 */
#include "engine/physics/ContactTracker.h"

#include <utility>

#include "engine/core/LayerMask.h"
#include "engine/core/Object.h"
#include "engine/physics/ContactTraits2D.h"
#include "engine/physics/ContactTraits3D.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

namespace {

template <class C>
bool Live(const C* c) {
    return c && c->isActiveAndEnabled();
}

// Each enabled component implementing H on the collider's object and on its body's object, once.
template <class H, class C>
std::vector<Ref<Component>> Receivers(const C& self) {
    // The list is complete before a callback runs, so callbacks may add or remove components
    // without disturbing the walk over them.
    std::vector<Ref<Component>> out;
    auto add = [&](const Object& obj) {
        for (const auto& comp : obj.components()) {
            if (comp->isActiveAndEnabled() && dynamic_cast<H*>(comp.get())) out.emplace_back(comp.get());
        }
    };
    add(self.gameObject());
    // When the body sits on the collider's own object, a second pass would list the same
    // components twice.
    if (auto* rb = self.attachedRigidbody(); rb && &rb->gameObject() != &self.gameObject()) {
        add(rb->gameObject());
    }
    return out;
}

}  // namespace

// The smaller serial goes in the high 32 bits, so both argument orders give one key: serials 7 and
// 3 give flipped = true and 3 << 32 | 7 = 12884901895. The cast comes before the shift to keep the
// high half.
template <class Traits>
std::uint64_t ContactTracker<Traits>::PairKey(const Collider& a, const Collider& b, bool& flipped) {
    flipped = a.serial_ > b.serial_;
    const Collider& lo = flipped ? b : a;
    const Collider& hi = flipped ? a : b;
    return static_cast<std::uint64_t>(lo.serial_) << 32 | hi.serial_;
}

template <class Traits>
typename ContactTracker<Traits>::Event ContactTracker<Traits>::ExitOf(std::uint64_t key, const Pair& p) {
    Event e;
    e.key = key;
    e.exit = true;
    // The owed flags are copied because the pair is erased or reset right after. No points are
    // copied, so an Exit carries no contacts.
    e.owedA = p.heardA;
    e.owedB = p.heardB;
    e.a = p.a;
    e.b = p.b;
    e.trigger = p.trigger;
    e.relativeVelocity = p.relativeVelocity;
    return e;
}

template <class Traits>
typename ContactTracker<Traits>::Touch ContactTracker<Traits>::Note(Collider& a, Collider& b, bool trigger) {
    // Events not sent yet (a step inside a callback) stay in the list, sent by the Dispatch running.
    bool flipped = false;
    const std::uint64_t key = PairKey(a, b, flipped);
    auto [it, inserted] = pairs_.try_emplace(key);
    Pair& p = it->second;
    if (!inserted && p.stamp != stamp_ && p.trigger != trigger) {
        // A collider became a trigger (or stopped being one): the old kind of contact ends.
        if (p.heard()) events_.push_back(ExitOf(key, p));
        p = Pair{};
        inserted = true;
    }
    // BeginPass raises the stamp to at least 1 before contacts are noted, so a new or reset pair,
    // with stamp 0, counts as first.
    const bool first = p.stamp != stamp_;
    if (first) {
        if (inserted) {
            p.a = flipped ? &b : &a;
            p.b = flipped ? &a : &b;
            p.trigger = trigger;
        }
        p.stamp = stamp_;
        // An index, because events_ may reallocate as it grows. For the same reason the event
        // reference in the returned Touch holds only until the next Note.
        p.event = events_.size();
        Event& e = events_.emplace_back();
        e.key = key;
        e.a = p.a;
        e.b = p.b;
        e.trigger = p.trigger;
    }
    return {p, events_[p.event], flipped, inserted, first};
}

template <class Traits>
typename ContactTracker<Traits>::Point* ContactTracker<Traits>::AddPoint(Event& e) {
    if (e.pointCount >= kMaxPoints) return nullptr;
    return &e.points[static_cast<std::size_t>(e.pointCount++)];
}

template <class Traits>
void ContactTracker<Traits>::EndPass() {
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->second.stamp == stamp_) {
            ++it;
            continue;
        }
        // The exit is built before the erase because it reads the pair. A pair that no side heard
        // of goes silently.
        if (it->second.heard()) events_.push_back(ExitOf(it->first, it->second));
        it = pairs_.erase(it);
    }
}

template <class Traits>
void ContactTracker<Traits>::Dispatch() {
    // Callbacks may end pairs (a collider disabled) or even step the world again: what a nested step
    // finds is added to events_ and sent after the batch in hand.
    if (inDispatch_) return;
    inDispatch_ = true;
    while (!events_.empty()) {
        // The batch is swapped out so callbacks can append to events_ while it is walked. The two
        // buffers trade places, which reuses their capacity.
        std::vector<Event> sending = std::move(spare_);
        sending.clear();
        sending.swap(events_);
        for (const Event& e : sending) Deliver(e);
        sending.clear();
        spare_ = std::move(sending);
    }
    inDispatch_ = false;
}

template <class Traits>
void ContactTracker<Traits>::Deliver(const Event& e) {
    if (e.exit) {
        if (e.owedA) DeliverSide(e, true, Phase::Exit);
        if (e.owedB) DeliverSide(e, false, Phase::Exit);
        return;
    }
    for (const bool toA : {true, false}) {
        // Ended by a callback before this side's turn (the pair is looked up again: callbacks change it).
        auto it = pairs_.find(e.key);
        if (it == pairs_.end() || !Live(e.a.get()) || !Live(e.b.get())) return;
        // Each side has its own flag: if only A has heard the pair, A gets Stay and B gets Enter.
        // The flag is set before the call because the callback may erase the pair and leave this
        // reference dangling.
        bool& heard = toA ? it->second.heardA : it->second.heardB;
        const Phase phase = heard ? Phase::Stay : Phase::Enter;
        heard = true;
        DeliverSide(e, toA, phase);
    }
}

template <class Traits>
void ContactTracker<Traits>::DeliverSide(const Event& e, bool toA, Phase phase) {
    using TriggerHandler = typename Traits::TriggerHandler;
    using CollisionHandler = typename Traits::CollisionHandler;
    const Ref<Collider>& selfRef = toA ? e.a : e.b;
    const Ref<Collider>& otherRef = toA ? e.b : e.a;
    Collider* self = selfRef.get();
    // The receiver must be enabled, but the other side need only exist, so an Exit can still name
    // a disabled collider.
    if (!Live(self) || !otherRef) return;
    const auto call = static_cast<std::size_t>(phase);
    // Receivers may destroy either side: the pointers are read again before each call.
    if (e.trigger) {
        for (auto& r : Receivers<TriggerHandler>(*self)) {
            Component* comp = r.get();
            Collider* other = otherRef.get();
            if (!comp || !comp->isActiveAndEnabled() || !other) continue;
            (dynamic_cast<TriggerHandler*>(comp)->*Traits::kTriggerCalls[call])(*other);
        }
        return;
    }
    auto receivers = Receivers<CollisionHandler>(*self);
    if (receivers.empty()) return;
    typename Traits::Collision col;
    // The event holds b's velocity relative to a. If a rests and b moves at 2 along x, a receives
    // +2 and b receives -2; the normals are turned round for b likewise.
    col.relativeVelocity = toA ? e.relativeVelocity : -e.relativeVelocity;
    col.contacts.assign(e.points.begin(), e.points.begin() + e.pointCount);
    if (!toA) {
        for (auto& cp : col.contacts) cp.normal = -cp.normal;
    }
    for (auto& r : receivers) {
        Component* comp = r.get();
        Collider* other = otherRef.get();
        Collider* me = selfRef.get();
        if (!comp || !comp->isActiveAndEnabled() || !other || !me) continue;
        Traits::SetSides(col, *other, *me);
        (dynamic_cast<CollisionHandler*>(comp)->*Traits::kCollisionCalls[call])(col);
    }
}

template <class Traits>
void ContactTracker<Traits>::EndContactsOf(const Collider& c) {
    // Exits are gathered first and sent after the walk, because a callback may change pairs_ and
    // invalidate the iterator.
    std::vector<Event> ended;
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        const Pair& p = it->second;
        if (p.a.get() != &c && p.b.get() != &c) {
            ++it;
            continue;
        }
        if (p.heard()) {
            // The side taken out hears nothing.
            Event& e = ended.emplace_back(ExitOf(it->first, p));
            if (p.a.get() == &c) e.owedA = false;
            if (p.b.get() == &c) e.owedB = false;
        }
        it = pairs_.erase(it);
    }
    for (const Event& e : ended) Deliver(e);
}

template <class Traits>
bool ContactTracker<Traits>::IsTouching(const Collider& a, const Collider& b) const {
    if (&a == &b) return false;
    bool flipped = false;
    return pairs_.contains(PairKey(a, b, flipped));
}

template <class Traits>
bool ContactTracker<Traits>::IsTouchingLayers(const Collider& c, int layerMask) const {
    for (const auto& [key, p] : pairs_) {
        // Null when the pair does not include `c`, which skips it. Every tracked pair is walked,
        // so the cost grows with the pair count, unlike IsTouching's single lookup.
        const Collider* other = p.a.get() == &c ? p.b.get() : (p.b.get() == &c ? p.a.get() : nullptr);
        if (other && LayerMask(layerMask).Contains(other->gameObject().layer())) return true;
    }
    return false;
}

// The member definitions live in this source file, so each traits type in use needs its
// instantiation here to link.
template class ContactTracker<ContactTraits2D>;
template class ContactTracker<ContactTraits3D>;

}  // namespace engine
