/*
 * Turns Box2D contacts into enter, stay and exit callbacks for pairs of colliders. ContactBegan
 * and ContactEnded keep the list of current contacts; Collect, run after a step, folds them into
 * one entry per pair and queues events; Dispatch sends the queue to both sides. EndContactsOf cuts
 * in when a collider leaves and sends its exits at once. Pairs are ordered by serial, lower first,
 * and velocities and normals are stored as side a sees them. Since callbacks can change anything
 * here, state is looked up again around each of them.
 */
#include "engine/physics/ContactTracker2D.h"

#include <utility>

#include "engine/core/Object.h"
#include "engine/physics/Box2DMath.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/ICollisionHandler2D.h"
#include "engine/physics/ITriggerHandler2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

namespace {

Collider2D* ColliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

bool Live(const Collider2D* c) {
    return c && c->isActiveAndEnabled();
}

// Each enabled component implementing H on the collider's object and on its body's object, once.
template <class H>
std::vector<Ref<Component>> Receivers(const Collider2D& self) {
    // Gathered into a list of references first, so a callback that adds or removes components does
    // not disturb the walk.
    std::vector<Ref<Component>> out;
    auto add = [&](const Object& obj) {
        for (const auto& comp : obj.components()) {
            if (comp->isActiveAndEnabled() && dynamic_cast<H*>(comp.get())) out.emplace_back(comp.get());
        }
    };
    add(self.gameObject());
    // A body on the collider's own object is skipped, or its components would be called twice.
    if (Rigidbody2D* rb = self.attachedRigidbody(); rb && &rb->gameObject() != &self.gameObject()) {
        add(rb->gameObject());
    }
    return out;
}

}  // namespace

// The caller passes the lower serial first, so a pair has one key whichever way round Box2D
// reports it. Serials 3 and 7 give 3 * 2^32 + 7; the cast comes before the shift because serials
// are 32 bits wide.
std::uint64_t ContactTracker2D::Key(const Collider2D& a, const Collider2D& b) {
    return static_cast<std::uint64_t>(a.serial_) << 32 | b.serial_;
}

// Must be called before Box2D frees the contact, as the list holds plain pointers. The pair itself
// stays until the next Collect finds it untouched and queues the exit.
void ContactTracker2D::ContactEnded(b2Contact& contact) {
    auto it = touchingIndex_.find(&contact);
    if (it == touchingIndex_.end()) return;
    const std::size_t i = it->second;
    touchingIndex_.erase(it);
    // Keep the order of the rest: callbacks go out in the order contacts began.
    touching_.erase(touching_.begin() + static_cast<std::ptrdiff_t>(i));
    // Everything behind the gap moved down one place: removing index 0 of three turns indices 1
    // and 2 into 0 and 1.
    for (std::size_t j = i; j < touching_.size(); ++j) touchingIndex_[touching_[j]] = j;
}

void ContactTracker2D::ContactBegan(b2Contact& contact) {
    if (touchingIndex_.try_emplace(&contact, touching_.size()).second) touching_.push_back(&contact);
    Collider2D* ca = ColliderOf(contact.GetFixtureA());
    Collider2D* cb = ColliderOf(contact.GetFixtureB());
    if (!ca || !cb) return;
    // Read as the contact begins, before the solver changes the velocities. It is B's minus A's: 1
    // and -2 along x give -3, or 3 once the sides are swapped.
    Vector2 rel = box2d::FromB2(contact.GetFixtureB()->GetBody()->GetLinearVelocity() -
                                contact.GetFixtureA()->GetBody()->GetLinearVelocity());
    if (ca->serial_ > cb->serial_) {
        std::swap(ca, cb);
        rel = -rel;
    }
    // With several fixtures touching, the first contact's velocity stands for the pair.
    beginVelocity_.try_emplace(Key(*ca, *cb), rel);
}

ContactTracker2D::Event ContactTracker2D::ExitOf(std::uint64_t key, const Pair& p) {
    Event e;
    e.key = key;
    e.phase = Phase::Exit;
    e.a = p.a;
    e.b = p.b;
    e.trigger = p.trigger;
    e.relativeVelocity = p.relativeVelocity;
    return e;
}

// Each run takes a new stamp. A pair met in this run gets it, so a pair with an old stamp at the
// end is no longer touching.
void ContactTracker2D::Collect() {
    // Events not sent yet (a step inside a callback) stay in the list, sent by the Dispatch running.
    ++stamp_;
    for (b2Contact* c : touching_) {
        // A contact skipped here does not stamp its pair, so if no other contact does, the pair
        // ends below.
        if (!c->IsTouching() || !c->IsEnabled()) continue;
        b2Fixture* fa = c->GetFixtureA();
        b2Fixture* fb = c->GetFixtureB();
        Collider2D* ca = ColliderOf(fa);
        Collider2D* cb = ColliderOf(fb);
        // Two fixtures of one collider never make a pair.
        if (!ca || !cb || ca == cb) continue;
        bool flipped = false;
        if (ca->serial_ > cb->serial_) {
            std::swap(ca, cb);
            flipped = true;
        }
        const std::uint64_t key = Key(*ca, *cb);
        const bool trigger = fa->IsSensor() || fb->IsSensor();
        auto [it, inserted] = pairs_.try_emplace(key);
        Pair& p = it->second;
        if (!inserted && p.stamp != stamp_ && p.trigger != trigger) {
            // A collider became a trigger (or stopped being one): the old kind of contact ends.
            if (p.announced) events_.push_back(ExitOf(key, p));
            // The reset also clears announced, so the new kind of contact starts with its own
            // Enter.
            p = Pair{};
            inserted = true;
        }
        // Only the first contact of a pair in this run creates an event; later ones add their
        // points to it.
        if (p.stamp != stamp_) {
            if (inserted) {
                p.a = ca;
                p.b = cb;
                p.trigger = trigger;
                if (auto v = beginVelocity_.find(key); v != beginVelocity_.end())
                    p.relativeVelocity = v->second;
            }
            p.stamp = stamp_;
            // An index and not a pointer, because events_ may reallocate as it grows.
            p.event = events_.size();
            Event& e = events_.emplace_back();
            e.key = key;
            // Enter until it has been sent (a nested step may have built events never sent).
            e.phase = inserted || !p.announced ? Phase::Enter : Phase::Stay;
            e.a = p.a;
            e.b = p.b;
            e.trigger = p.trigger;
            e.relativeVelocity = p.relativeVelocity;
        }
        if (trigger) continue;
        Event& e = events_[p.event];
        b2WorldManifold wm;
        c->GetWorldManifold(&wm);
        const b2Manifold* m = c->GetManifold();
        // Box2D's normal points from fixture A to fixture B; ours from b towards a.
        const Vector2 n = box2d::FromB2(wm.normal) * (flipped ? 1.0f : -1.0f);
        // Points from all contacts of the pair share one array; those beyond kMaxPoints are
        // dropped.
        for (int i = 0; i < m->pointCount && e.pointCount < kMaxPoints; ++i) {
            ContactPoint2D& cp = e.points[static_cast<std::size_t>(e.pointCount++)];
            cp.point = box2d::FromB2(wm.points[i]);
            cp.normal = n;
            cp.separation = wm.separations[i];
            cp.normalImpulse = m->points[i].normalImpulse;
            cp.tangentImpulse = m->points[i].tangentImpulse;
        }
    }
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->second.stamp == stamp_) {
            ++it;
            continue;
        }
        // A pair whose Enter was never sent disappears without an Exit.
        if (it->second.announced) events_.push_back(ExitOf(it->first, it->second));
        it = pairs_.erase(it);
    }
    // Velocities serve only the pairs that began before this run; a leftover would give a later
    // contact a stale value.
    beginVelocity_.clear();
}

void ContactTracker2D::Dispatch() {
    // Callbacks may end pairs (a collider disabled) or even step the world again: what a nested step
    // finds is added to events_ and sent after the batch in hand.
    if (inDispatch_) return;
    inDispatch_ = true;
    while (!events_.empty()) {
        // The two vectors trade places to reuse their memory, and callbacks can then append to
        // events_ while this batch is being walked.
        std::vector<Event> sending = std::move(spare_);
        sending.clear();
        sending.swap(events_);
        for (const Event& e : sending) Deliver(e);
        sending.clear();
        spare_ = std::move(sending);
    }
    inDispatch_ = false;
}

void ContactTracker2D::Deliver(const Event& e) {
    // Exits skip these checks: their pair has already been erased, and one side may be disabled.
    if (e.phase != Phase::Exit) {
        auto it = pairs_.find(e.key);
        if (it == pairs_.end()) return;  // ended by a callback before its turn
        if (!Live(e.a.get()) || !Live(e.b.get())) return;
        // Set before any handler runs, so that if one ends the pair, EndContactsOf knows an Exit
        // is due.
        if (e.phase == Phase::Enter) it->second.announced = true;
    }
    DeliverSide(e, true);
    // Handlers on side a may have ended the pair or disabled a collider, in which case side b is
    // not told of this phase.
    if (e.phase != Phase::Exit &&
        (pairs_.find(e.key) == pairs_.end() || !Live(e.a.get()) || !Live(e.b.get()))) {
        return;
    }
    DeliverSide(e, false);
}

void ContactTracker2D::DeliverSide(const Event& e, bool toA) {
    const Ref<Collider2D>& selfRef = toA ? e.a : e.b;
    const Ref<Collider2D>& otherRef = toA ? e.b : e.a;
    Collider2D* self = selfRef.get();
    // The collider being removed gets no callback about its own exit; only the other side does.
    if (!Live(self) || self == e.leaving || !otherRef) return;
    // Receivers may destroy either side: the pointers are read again before each call.
    if (e.trigger) {
        for (auto& r : Receivers<ITriggerHandler2D>(*self)) {
            Component* comp = r.get();
            Collider2D* other = otherRef.get();
            if (!comp || !comp->isActiveAndEnabled() || !other) continue;
            auto* h = dynamic_cast<ITriggerHandler2D*>(comp);
            switch (e.phase) {
                case Phase::Enter:
                    h->OnTriggerEnter2D(*other);
                    break;
                case Phase::Stay:
                    h->OnTriggerStay2D(*other);
                    break;
                case Phase::Exit:
                    h->OnTriggerExit2D(*other);
                    break;
            }
        }
        return;
    }
    auto receivers = Receivers<ICollisionHandler2D>(*self);
    if (receivers.empty()) return;
    Collision2D col;
    // Stored as b's velocity minus a's, which is what a sees; b sees the opposite. The normals
    // below turn for the same reason.
    col.relativeVelocity = toA ? e.relativeVelocity : -e.relativeVelocity;
    col.contacts.assign(e.points.begin(), e.points.begin() + e.pointCount);
    if (!toA) {
        for (auto& cp : col.contacts) cp.normal = -cp.normal;
    }
    for (auto& r : receivers) {
        Component* comp = r.get();
        Collider2D* other = otherRef.get();
        Collider2D* me = selfRef.get();
        if (!comp || !comp->isActiveAndEnabled() || !other || !me) continue;
        // Filled in for each receiver, since the previous call may have changed either side's
        // body.
        col.collider = other;
        col.otherCollider = me;
        col.rigidbody = other->attachedRigidbody();
        col.otherRigidbody = me->attachedRigidbody();
        auto* h = dynamic_cast<ICollisionHandler2D*>(comp);
        switch (e.phase) {
            case Phase::Enter:
                h->OnCollisionEnter2D(col);
                break;
            case Phase::Stay:
                h->OnCollisionStay2D(col);
                break;
            case Phase::Exit:
                h->OnCollisionExit2D(col);
                break;
        }
    }
}

// Exits are sent directly, even in the middle of a Dispatch. Enter and Stay events still queued
// for these pairs are dropped by Deliver, which no longer finds the key.
void ContactTracker2D::EndContactsOf(const Collider2D& c) {
    std::vector<Event> ended;
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        const Pair& p = it->second;
        if (p.a.get() != &c && p.b.get() != &c) {
            ++it;
            continue;
        }
        if (p.announced) {
            ended.push_back(ExitOf(it->first, p));
            ended.back().leaving = &c;
        }
        it = pairs_.erase(it);
    }
    // Sent only after the loop, because a handler may change pairs_ and invalidate the iterator.
    for (const Event& e : ended) Deliver(e);
}

// Answers from the pairs of the last Collect, less those ended since. Triggers count as touching
// too.
bool ContactTracker2D::IsTouching(const Collider2D& a, const Collider2D& b) const {
    if (&a == &b) return false;
    return a.serial_ < b.serial_ ? pairs_.contains(Key(a, b)) : pairs_.contains(Key(b, a));
}

bool ContactTracker2D::IsTouchingLayers(const Collider2D& c, int layerMask) const {
    for (const auto& [key, p] : pairs_) {
        // Picks the side that is not c, or null when the pair does not involve c.
        const Collider2D* other = p.a.get() == &c ? p.b.get() : (p.b.get() == &c ? p.a.get() : nullptr);
        if (other && LayerMask(layerMask).Contains(other->gameObject().layer())) return true;
    }
    return false;
}

}  // namespace engine
