/*
 * Keeps an ordered list of the Box2D contacts that touch and feeds it to the shared pair
 * bookkeeping after each step. ContactBegan and ContactEnded maintain the list and its index map
 * together, and ContactBegan also saves the impact velocity. Collect then replays the list as one
 * pass and discards the saved velocities.
 */
#include "engine/physics/ContactTracker2D.h"

#include "engine/physics/Box2DMath.h"
#include "engine/physics/Collider2D.h"

namespace engine {

namespace {

Collider2D* ColliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

}  // namespace

void ContactTracker2D::ContactEnded(b2Contact& contact) {
    auto it = touchingIndex_.find(&contact);
    if (it == touchingIndex_.end()) return;
    const std::size_t i = it->second;
    // The list holds raw contact pointers, so an ended contact must leave both containers. Ending
    // the second of three moves the third from index 2 to 1, hence the renumbering from i on.
    touchingIndex_.erase(it);
    // Keep the order of the rest: callbacks go out in the order contacts began.
    touching_.erase(touching_.begin() + static_cast<std::ptrdiff_t>(i));
    for (std::size_t j = i; j < touching_.size(); ++j) touchingIndex_[touching_[j]] = j;
}

void ContactTracker2D::ContactBegan(b2Contact& contact) {
    // The size is read before the push, so it is the new entry's index; a contact already listed
    // is not added twice.
    if (touchingIndex_.try_emplace(&contact, touching_.size()).second) touching_.push_back(&contact);
    Collider2D* ca = ColliderOf(contact.GetFixtureA());
    Collider2D* cb = ColliderOf(contact.GetFixtureB());
    if (!ca || !cb) return;
    const Vector2 rel = box2d::FromB2(contact.GetFixtureB()->GetBody()->GetLinearVelocity() -
                                      contact.GetFixtureA()->GetBody()->GetLinearVelocity());
    // `rel` is fixture B's velocity minus fixture A's. If A has serial 9 and B has 4, the pair's a
    // is B's collider, so the sign is reversed. The first contact to begin for a pair keeps its
    // value.
    bool flipped = false;
    const std::uint64_t key = PairKey(*ca, *cb, flipped);
    beginVelocity_.try_emplace(key, flipped ? -rel : rel);
}

void ContactTracker2D::Collect() {
    BeginPass();
    for (b2Contact* c : touching_) {
        // A contact can touch and yet be disabled for the step. It is not noted, so a pair with no
        // other contact ends in this pass.
        if (!c->IsTouching() || !c->IsEnabled()) continue;
        b2Fixture* fa = c->GetFixtureA();
        b2Fixture* fb = c->GetFixtureB();
        Collider2D* ca = ColliderOf(fa);
        Collider2D* cb = ColliderOf(fb);
        if (!ca || !cb || ca == cb) continue;
        const bool trigger = fa->IsSensor() || fb->IsSensor();
        const Touch t = Note(*ca, *cb, trigger);
        if (t.began) {
            // The velocity of the impact, noted before the solver changed it.
            if (auto v = beginVelocity_.find(t.event.key); v != beginVelocity_.end())
                t.pair.relativeVelocity = v->second;
        }
        // Later passes repeat the velocity kept in the pair, so a Stay reports the speed of the
        // impact and not the current one.
        if (t.first) t.event.relativeVelocity = t.pair.relativeVelocity;
        if (trigger) continue;
        b2WorldManifold wm;
        c->GetWorldManifold(&wm);
        const b2Manifold* m = c->GetManifold();
        // Box2D's normal points from fixture A to fixture B; ours from b towards a.
        const Vector2 n = box2d::FromB2(wm.normal) * (t.flipped ? 1.0f : -1.0f);
        for (int i = 0; i < m->pointCount; ++i) {
            ContactPoint2D* cp = AddPoint(t.event);
            // A Box2D manifold has at most two points, so four full contacts of one pair fill the
            // event's 8 places; further points are dropped.
            if (!cp) break;
            cp->point = box2d::FromB2(wm.points[i]);
            cp->normal = n;
            cp->separation = wm.separations[i];
            cp->normalImpulse = m->points[i].normalImpulse;
            cp->tangentImpulse = m->points[i].tangentImpulse;
        }
    }
    EndPass();
    // try_emplace keeps an existing entry, so one left over would hide the velocity of a later
    // impact.
    beginVelocity_.clear();
}

}  // namespace engine
