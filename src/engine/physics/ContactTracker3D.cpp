/*
 * Walks Bullet's contact manifolds after a step and notes each point close enough to count as
 * touching. Colliders are looked up per point, so one manifold can feed several collider pairs.
 * Sides, velocities and normals are then put in the pair's own order.
 */
#include "engine/physics/ContactTracker3D.h"

#include "engine/physics/BulletMath.h"
#include "engine/physics/Physics3DWorld.h"

namespace engine {

namespace {

// A collision object that is not a rigid body has no velocity to read and counts as at rest.
Vector3 VelocityOf(const btCollisionObject* obj) {
    const btRigidBody* rb = btRigidBody::upcast(obj);
    return rb ? bullet::FromBt(rb->getLinearVelocity()) : Vector3{};
}

}  // namespace

void ContactTracker3D::Collect(const Physics3DWorld& world, btDispatcher& dispatcher) {
    BeginPass();
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        const bool trigger = (o0->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0 ||
                             (o1->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            // Bullet can keep points whose surfaces have separated slightly: a distance of 0.004
            // still touches, 0.02 does not. A pair with no point left under the limit ends.
            if (pt.getDistance() > kTouchDistance) continue;
            Collider* ca = world.ColliderOf(o0, pt.m_index0);
            Collider* cb = world.ColliderOf(o1, pt.m_index1);
            if (!ca || !cb || ca == cb) continue;
            const Touch t = Note(*ca, *cb, trigger);
            if (t.first) {
                const Vector3 v0 = VelocityOf(o0), v1 = VelocityOf(o1);
                t.event.relativeVelocity = t.flipped ? v0 - v1 : v1 - v0;
            }
            if (trigger) continue;
            ContactPoint* cp = AddPoint(t.event);
            // Goes on instead of stopping, since later points may belong to another pair whose
            // event has room.
            if (!cp) continue;
            // Bullet's normal on B points from B towards A.
            const Vector3 nB = bullet::FromBt(pt.m_normalWorldOnB);
            // The point is taken on the surface of the pair's b, which is Bullet's A when the
            // sides were swapped.
            cp->point = bullet::FromBt(t.flipped ? pt.getPositionWorldOnA() : pt.getPositionWorldOnB());
            cp->normal = t.flipped ? -nB : nB;
            cp->separation = static_cast<float>(pt.getDistance());
            cp->impulse = static_cast<float>(pt.getAppliedImpulse());
        }
    }
    EndPass();
}

}  // namespace engine
