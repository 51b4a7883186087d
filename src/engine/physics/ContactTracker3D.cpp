/*
 * Turns the contact manifolds Bullet holds after a step into Enter, Stay and Exit callbacks per
 * pair of colliders. Collect stamps the pairs it finds touching, queues one event for each, and
 * drops pairs whose stamp is old. Dispatch drains that queue through Deliver and DeliverSide, and
 * Deliver marks a pair announced as its Enter goes out, so that an Exit follows only an Enter.
 * EndContactsOf skips the queue and delivers its Exits at once.
 */
#include "engine/physics/ContactTracker3D.h"

#include <utility>

#include "engine/core/Object.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ICollisionHandler.h"
#include "engine/physics/ITriggerHandler.h"
#include "engine/physics/Physics3DWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

bool Live(const Collider* c) {
    return c && c->isActiveAndEnabled();
}

// Gathers the active components that implement H on the collider's own object, then on its
// rigidbody's object when that is a different one. The list is complete before a callback runs, so
// handlers can change the objects' components without upsetting the loop.
template <class H>
std::vector<Ref<Component>> Receivers(const Collider& self) {
    std::vector<Ref<Component>> out;
    auto add = [&](const Object& obj) {
        for (const auto& comp : obj.components()) {
            if (comp->isActiveAndEnabled() && dynamic_cast<H*>(comp.get())) out.emplace_back(comp.get());
        }
    };
    add(self.gameObject());
    if (Rigidbody* rb = self.attachedRigidbody(); rb && &rb->gameObject() != &self.gameObject())
        add(rb->gameObject());
    return out;
}

// Linear velocity only; an object that is not a rigid body counts as standing still.
Vector3 VelocityOf(const btCollisionObject* obj) {
    const btRigidBody* rb = btRigidBody::upcast(obj);
    return rb ? bullet::FromBt(rb->getLinearVelocity()) : Vector3{};
}

}  // namespace

// Velocity and points keep their defaults, so an Exit carries zero relative velocity and no
// contacts.
ContactTracker3D::Event ContactTracker3D::ExitOf(std::uint64_t key, const Pair& p) {
    Event e;
    e.key = key;
    e.phase = Phase::Exit;
    e.a = p.a;
    e.b = p.b;
    e.trigger = p.trigger;
    return e;
}

void ContactTracker3D::Collect(const Physics3DWorld& world, btDispatcher& dispatcher) {
    // Events not sent yet (a step inside a callback) stay in the list, sent by the Dispatch running.
    ++stamp_;
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        // One side without contact response is enough to make the whole manifold a trigger.
        const bool trigger = (o0->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0 ||
                             (o1->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            // Distance is the gap between the surfaces: 0.004 counts as touching, 0.006 does not,
            // and a negative value (overlap) does.
            if (pt.getDistance() > kTouchDistance) continue;
            // Looked up per point, as the point's index can select another collider of the same
            // object; one manifold may thus feed several pairs.
            Collider* ca = world.ColliderOf(o0, pt.m_index0);
            Collider* cb = world.ColliderOf(o1, pt.m_index1);
            if (!ca || !cb || ca == cb) continue;
            bool flipped = false;
            if (ca->serial_ > cb->serial_) {
                std::swap(ca, cb);
                flipped = true;
            }
            // Serials 7 and 3 give 3 << 32 | 7 whichever body Bullet lists first, so a pair has
            // one key.
            const std::uint64_t key = static_cast<std::uint64_t>(ca->serial_) << 32 | cb->serial_;
            auto [it, inserted] = pairs_.try_emplace(key);
            Pair& p = it->second;
            // The pair turned from solid to trigger or back since the last step: it ends as the
            // old kind and starts afresh as the new. The reset stamp of 0 sends it into the block
            // below.
            if (!inserted && p.stamp != stamp_ && p.trigger != trigger) {
                if (p.announced) events_.push_back(ExitOf(key, p));
                p = Pair{};
                inserted = true;
            }
            // Only the pair's first point in this step makes an event; later points, even from
            // other manifolds, join it.
            if (p.stamp != stamp_) {
                if (inserted) {
                    p.a = ca;
                    p.b = cb;
                    p.trigger = trigger;
                }
                p.stamp = stamp_;
                // An index, because a pointer would dangle when events_ grows.
                p.event = events_.size();
                Event& e = events_.emplace_back();
                e.key = key;
                // Enter until it has been sent (a nested step may have built events never sent).
                e.phase = inserted || !p.announced ? Phase::Enter : Phase::Stay;
                e.a = p.a;
                e.b = p.b;
                e.trigger = p.trigger;
                const Vector3 v0 = VelocityOf(o0), v1 = VelocityOf(o1);
                // Velocity of b relative to a; after a swap b is Bullet's body 0, hence v0 - v1.
                e.relativeVelocity = flipped ? v0 - v1 : v1 - v0;
            }
            Event& e = events_[p.event];
            // Triggers carry no points, and a solid pair keeps the first kMaxPoints met.
            if (trigger || e.pointCount >= kMaxPoints) continue;
            // Bullet's normal on B points from B towards A.
            const Vector3 nB = bullet::FromBt(pt.m_normalWorldOnB);
            ContactPoint& cp = e.points[static_cast<std::size_t>(e.pointCount++)];
            cp.point = bullet::FromBt(flipped ? pt.getPositionWorldOnA() : pt.getPositionWorldOnB());
            // After a swap Bullet's B is our a, so the sign changes to keep the normal pointing
            // from b to a.
            cp.normal = flipped ? -nB : nB;
            cp.separation = static_cast<float>(pt.getDistance());
            cp.impulse = static_cast<float>(pt.getAppliedImpulse());
        }
    }
    // Pairs without this step's stamp have parted; one whose Enter was never sent goes silently.
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->second.stamp == stamp_) {
            ++it;
            continue;
        }
        if (it->second.announced) events_.push_back(ExitOf(it->first, it->second));
        it = pairs_.erase(it);
    }
}

void ContactTracker3D::Dispatch() {
    // Callbacks may end pairs (a collider disabled) or even step the world again: what a nested step
    // finds is added to events_ and sent after the batch in hand.
    if (inDispatch_) return;
    inDispatch_ = true;
    while (!events_.empty()) {
        std::vector<Event> sending = std::move(spare_);
        sending.clear();
        // Handlers add to events_ while this batch is walked, so the two must be separate vectors;
        // spare_ only keeps the storage for reuse.
        sending.swap(events_);
        for (const Event& e : sending) Deliver(e);
        sending.clear();
        spare_ = std::move(sending);
    }
    inDispatch_ = false;
}

void ContactTracker3D::Deliver(const Event& e) {
    // An Exit skips this check, since its pair has already been erased.
    auto stillOn = [&] { return pairs_.contains(e.key) && Live(e.a.get()) && Live(e.b.get()); };
    if (e.phase != Phase::Exit) {
        if (!stillOn()) return;
        // Set before the callbacks, so a handler that ends the pair during Enter still causes an
        // Exit.
        if (e.phase == Phase::Enter) pairs_[e.key].announced = true;
    }
    DeliverSide(e, true);
    // The first side's handlers may have ended the pair or disabled a collider.
    if (e.phase != Phase::Exit && !stillOn()) return;
    DeliverSide(e, false);
}

void ContactTracker3D::DeliverSide(const Event& e, bool toA) {
    const Ref<Collider>& selfRef = toA ? e.a : e.b;
    const Ref<Collider>& otherRef = toA ? e.b : e.a;
    Collider* self = selfRef.get();
    // The other collider need only exist, not be active, so an Exit can name one just disabled.
    if (!Live(self) || self == e.leaving || !otherRef) return;
    if (e.trigger) {
        for (auto& r : Receivers<ITriggerHandler>(*self)) {
            Component* comp = r.get();
            Collider* other = otherRef.get();
            // Checked anew for each receiver, as an earlier handler may have disabled or destroyed
            // any of these.
            if (!comp || !comp->isActiveAndEnabled() || !other) continue;
            auto* h = dynamic_cast<ITriggerHandler*>(comp);
            switch (e.phase) {
                case Phase::Enter:
                    h->OnTriggerEnter(*other);
                    break;
                case Phase::Stay:
                    h->OnTriggerStay(*other);
                    break;
                case Phase::Exit:
                    h->OnTriggerExit(*other);
                    break;
            }
        }
        return;
    }
    auto receivers = Receivers<ICollisionHandler>(*self);
    if (receivers.empty()) return;
    Collision col;
    // Each side gets the other's velocity relative to itself: with a at rest and b moving at (0,
    // -3, 0), a is given (0, -3, 0) and b (0, 3, 0).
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
        col.collider = other;
        col.thisCollider = me;
        col.rigidbody = other->attachedRigidbody();
        auto* h = dynamic_cast<ICollisionHandler*>(comp);
        switch (e.phase) {
            case Phase::Enter:
                h->OnCollisionEnter(col);
                break;
            case Phase::Stay:
                h->OnCollisionStay(col);
                break;
            case Phase::Exit:
                h->OnCollisionExit(col);
                break;
        }
    }
}

// Erases the pairs first and delivers from a local list, because a callback may change pairs_
// under the iterator. Enter and Stay events still queued for these pairs are then dropped by
// Deliver, which no longer finds their key.
void ContactTracker3D::EndContactsOf(const Collider& c) {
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
    for (const Event& e : ended) Deliver(e);
}

}  // namespace engine
