/*
 * Runs a rigid-body scene on Bullet and keeps it level with the transforms of the scene's objects.
 * A body owns one compound built from its solid colliders, while triggers and colliders without a
 * body get a collision object of their own. Step pushes moved transforms in, lets Bullet solve
 * once, writes changed body poses back and collects contacts, which DispatchContacts hands out in
 * a separate call. The last synced pose kept on each component is what tells a move made by code
 * from one made by the solver. Structural changes go through Detach then Attach, and through
 * RebuildBodyShape, which takes the body out of Bullet and adds it again.
 */
#include "engine/physics/Physics3DWorld.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/Logger.h"
#include "engine/core/Object.h"
#include "engine/physics/BulletBody.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/BulletShape.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactTracker3D.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using bullet::FromBt;
using bullet::Pose;
using bullet::ToBt;

namespace {

static_assert(sizeof(btScalar) == sizeof(float), "Bullet is expected in single precision");

// These tags in Bullet's user index say which type the untyped user pointer holds. Every cast back
// from that pointer depends on the tag, so the two must be set together; an object with neither
// tag resolves to no collider and layer 0.
constexpr int kOwnedByCollider = 1;
constexpr int kOwnedByBody = 2;
// Caps the ray length so that an infinite distance still gives a finite end point; zero times
// infinity on an unused axis would be NaN.
constexpr float kMaxRayDistance = 100000.0f;

// The tolerance grows with the largest component of the first argument, because float precision
// drops far from the origin: near zero it is 0.0001, at x = 500 it is 0.05. It also serves to
// compare scales.
bool Moved(Vector3 a, Vector3 b) {
    const float eps = 1e-4f * std::max({1.0f, std::fabs(a.x), std::fabs(a.y), std::fabs(a.z)});
    return std::fabs(a.x - b.x) > eps || std::fabs(a.y - b.y) > eps || std::fabs(a.z - b.z) > eps;
}

// The absolute value is needed because q and -q are the same rotation. For unit quaternions the
// dot product is the cosine of half the angle between them, so the limit ignores turns below
// roughly 0.05 degrees.
bool Turned(Quaternion a, Quaternion b) {
    return std::fabs(Quaternion::Dot(a, b)) < 1.0f - 1e-7f;
}

// Multiplied on the right of a pose, this shifts along that pose's own rotated axes, not the
// world's.
btTransform Offset(const btVector3& v) {
    btTransform t;
    t.setIdentity();
    t.setOrigin(v);
    return t;
}

}  // namespace

// Member order matters: the world points to the config, dispatcher, broadphase and solver, so it
// is declared after them and destroyed before them. The filter comes last and dies first, which is
// why the destructor unhooks it from the pair cache.
struct Physics3DWorld::Impl {
    struct LayerFilter : btOverlapFilterCallback {
        explicit LayerFilter(Physics3DWorld& w) : world(w) {}
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            // An installed filter callback replaces Bullet's own group and mask test, so that test
            // has to be repeated here; it is what keeps static objects from pairing with each
            // other.
            if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0 ||
                (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) == 0)
                return false;
            const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
            const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
            const Rigidbody* h0 = HostOf(o0);
            // The null check matters: two colliders without a body both have a null host and must
            // not count as parts of the same one.
            if (h0 && h0 == HostOf(o1)) return false;  // parts of one body
            return world.LayersCollide(world.LayerOf(o0), world.LayerOf(o1));
        }
        static const Rigidbody* HostOf(const btCollisionObject* o) {
            if (o->getUserIndex() == kOwnedByBody) return static_cast<const Rigidbody*>(o->getUserPointer());
            if (o->getUserIndex() == kOwnedByCollider) {
                return static_cast<const Collider*>(o->getUserPointer())->attachedRigidbody();
            }
            return nullptr;
        }
        Physics3DWorld& world;
    };

    explicit Impl(Physics3DWorld& w) : filter(w) {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.getPairCache()->setOverlapFilterCallback(&filter);
    }
    ~Impl() { world.getPairCache()->setOverlapFilterCallback(nullptr); }

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    LayerFilter filter;
};

Physics3DWorld::Physics3DWorld(Engine& engine)
    : engine_(engine),
      impl_(std::make_unique<Impl>(*this)),
      contacts_(std::make_unique<ContactTracker3D>()) {}

Physics3DWorld::~Physics3DWorld() {
    // Components still in the world (an engine torn down without destroying its objects) forget it.
    for (Collider* c : registry_.colliders()) {
        if (c->object_) impl_->world.removeCollisionObject(c->object_.get());
        c->object_.reset();
    }
    for (Rigidbody* rb : registry_.bodies()) {
        impl_->world.removeRigidBody(rb->body_->body.get());
        rb->body_.reset();
        rb->compound_.clear();
    }
    // The shapes go last, since the collision objects and compounds released above hold raw
    // pointers to them.
    for (Collider* c : registry_.colliders()) c->shape_.reset();
    registry_.ForgetAll();
}

Vector3 Physics3DWorld::gravity() const {
    return FromBt(impl_->world.getGravity());
}

void Physics3DWorld::SetGravity(Vector3 g) {
    impl_->world.setGravity(ToBt(g));
    for (Rigidbody* rb : registry_.bodies()) {
        // Puts back zero for a body that opts out of gravity, whatever the world's new value is.
        if (!rb->useGravity_) rb->body_->body->setGravity(btVector3(0, 0, 0));
        rb->body_->body->activate(true);
    }
}

void Physics3DWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    matrix_.SetIgnore(layerA, layerB, ignore);
}

bool Physics3DWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
    return !LayersCollide(layerA, layerB);
}

bool Physics3DWorld::LayersCollide(int layerA, int layerB) const {
    return matrix_.Collide(layerA, layerB);
}

// A child index maps straight to compound_, because RebuildBodyShape adds the child shapes in that
// order. An index out of range, such as -1, falls back to the first collider; a body with no solid
// collider gives null.
Collider* Physics3DWorld::ColliderOf(const btCollisionObject* obj, int childIndex) const {
    if (!obj) return nullptr;
    if (obj->getUserIndex() == kOwnedByCollider) return static_cast<Collider*>(obj->getUserPointer());
    if (obj->getUserIndex() == kOwnedByBody) {
        const auto* rb = static_cast<const Rigidbody*>(obj->getUserPointer());
        if (rb->compound_.empty()) return nullptr;
        if (childIndex >= 0 && static_cast<std::size_t>(childIndex) < rb->compound_.size()) {
            return rb->compound_[static_cast<std::size_t>(childIndex)];
        }
        return rb->compound_.front();
    }
    return nullptr;
}

// A body counts as one object on the layer of its own game object, whatever layers its colliders
// are on. An own object uses the layer cached in its collider, which SyncColliderIn refreshes.
int Physics3DWorld::LayerOf(const btCollisionObject* obj) const {
    if (obj->getUserIndex() == kOwnedByCollider)
        return static_cast<const Collider*>(obj->getUserPointer())->layer_;
    if (obj->getUserIndex() == kOwnedByBody) {
        return static_cast<const Rigidbody*>(obj->getUserPointer())->gameObject().layer();
    }
    return 0;
}

// ---- bodies ----

void Physics3DWorld::AddBody(Rigidbody& rb) {
    // Attach may already have created the body for a collider that was enabled first, so a second
    // call must do nothing.
    if (rb.body_) return;
    const Transform& t = rb.transform();
    // Starting from the current transform keeps the first sync from taking the initial pose for a
    // move.
    rb.syncedPosition_ = t.position();
    rb.syncedRotation_ = t.rotation();
    rb.body_ = std::make_unique<BulletBody>();
    BulletBody& b = *rb.body_;
    b.compound = std::make_unique<btCompoundShape>();
    b.motion = std::make_unique<btDefaultMotionState>(Pose(rb.syncedPosition_, rb.syncedRotation_));
    // Mass 0 is how Bullet marks a body that forces do not move. The compound is still empty here;
    // the final mass and inertia are set by RebuildBodyShape.
    btRigidBody::btRigidBodyConstructionInfo info(rb.isKinematic_ ? 0.0f : rb.mass_, b.motion.get(),
                                                  b.compound.get());
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserPointer(&rb);
    b.body->setUserIndex(kOwnedByBody);
    b.body->setLinearVelocity(ToBt(rb.velocity_));
    b.body->setAngularVelocity(ToBt(rb.angularVelocity_));
    registry_.Add(rb);
    // Colliders below that now have this body as their nearest one move onto it.
    for (Collider* c : rb.gameObject().GetComponentsInChildren<Collider>()) {
        if (registry_.HostChanged(*c)) {
            Detach(*c);
            Attach(*c);
        }
    }
    // Needed even when the loop attached nothing: this is the call that puts a body without
    // colliders into the Bullet world.
    RebuildBodyShape(rb);
}

void Physics3DWorld::RemoveBody(Rigidbody& rb) {
    if (!rb.body_) return;
    // Tells Detach not to rebuild the compound, which would add this body to the world again while
    // it is being taken apart.
    rb.leaving_ = true;
    btRigidBody* body = rb.body_->body.get();
    // Saved so that a later AddBody starts the new Bullet body with the same velocities.
    rb.velocity_ = FromBt(body->getLinearVelocity());
    rb.angularVelocity_ = FromBt(body->getAngularVelocity());
    impl_->world.removeRigidBody(body);
    Registry::ReleaseColliders(
        rb, [&](Collider& c) { RemoveCollider(c, true); },
        [&](Collider& c) {
            Detach(c);
            Attach(c);
        });
    // The Bullet body must outlive the release above, because trigger objects riding on it keep
    // its pointer in their ignore lists until Detach destroys them.
    rb.body_.reset();
    rb.compound_.clear();
    registry_.Remove(rb);
}

void Physics3DWorld::RebuildBodyShape(Rigidbody& rb) {
    if (!rb.body_) return;
    BulletBody& b = *rb.body_;
    btRigidBody* body = b.body.get();
    // Shape, mass and flags change only while the body is out of the world. Adding it again
    // recomputes its bounds, its static or dynamic filter group, and the gravity force, which
    // depends on the mass.
    if (body->isInWorld()) impl_->world.removeRigidBody(body);
    while (b.compound->getNumChildShapes() > 0)
        b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);
    for (Collider* c : rb.compound_) {
        // Every collider in compound_ has a shape, since Attach returns before the list is touched
        // when none was built.
        const btTransform child = Pose(c->localPosition_, c->localRotation_) * Offset(c->shape_->offset);
        b.compound->addChildShape(child, c->shape_->shape.get());
    }
    b.compound->recalculateLocalAabb();
    int flags = body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (rb.isKinematic_) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        body->setCollisionFlags(flags);
        body->setMassProps(0.0f, btVector3(0, 0, 0));
        body->setActivationState(DISABLE_DEACTIVATION);
    } else {
        // The flags must go in before setMassProps, which clears the static bit for a nonzero
        // mass. Written afterwards, this copy could bring back the bit left from a kinematic
        // phase.
        body->setCollisionFlags(flags);
        // The floor keeps a zero or negative mass from turning a dynamic body into a static one.
        const float mass = std::max(rb.mass_, 1e-4f);
        btVector3 inertia(0, 0, 0);
        // Bullet gives a compound the inertia of its bounding box, so a single centred child is
        // asked directly. A sphere of mass 1 and radius 1 gets 0.4 this way, where the box would
        // give about 0.67.
        if (b.compound->getNumChildShapes() == 1 &&
            Moved(FromBt(b.compound->getChildTransform(0).getOrigin()), Vector3::Zero()) == false) {
            b.compound->getChildShape(0)->calculateLocalInertia(mass, inertia);
        } else if (b.compound->getNumChildShapes() > 0) {
            b.compound->calculateLocalInertia(mass, inertia);
        } else {
            // Bullet reads zero inertia as "cannot rotate", so a body without shapes gets a
            // nominal value: mass 2 gives 0.2 on each axis.
            inertia = btVector3(1, 1, 1) * (0.1f * mass);
        }
        body->setMassProps(mass, inertia);
        // setActivationState refuses to leave DISABLE_DEACTIVATION, so a body that was kinematic
        // has to be forced back to a state from which it can sleep.
        if (body->getActivationState() == DISABLE_DEACTIVATION) body->forceActivationState(ACTIVE_TAG);
    }
    // Bullet scales velocity by (1 - damping)^dt, so this conversion yields exp(-drag * dt). Drag
    // 1 becomes damping 0.632, leaving about 37% of the speed after one second; negative drag
    // counts as 0.
    body->setDamping(1.0f - std::exp(-std::max(rb.drag_, 0.0f)),
                     1.0f - std::exp(-std::max(rb.angularDrag_, 0.0f)));
    body->setAngularFactor(rb.freezeRotation_ ? 0.0f : 1.0f);
    int bodyFlags = body->getFlags();
    bodyFlags =
        rb.useGravity_ ? (bodyFlags & ~BT_DISABLE_WORLD_GRAVITY) : (bodyFlags | BT_DISABLE_WORLD_GRAVITY);
    body->setFlags(bodyFlags);
    if (!rb.useGravity_) body->setGravity(btVector3(0, 0, 0));
    body->updateInertiaTensor();
    impl_->world.addRigidBody(body);
    body->activate(true);
}

void Physics3DWorld::ApplyBodySettings(Rigidbody& rb) {
    RebuildBodyShape(rb);
}

void Physics3DWorld::WritePose(Rigidbody& rb) {
    if (!rb.body_) return;
    const btTransform& xf = rb.body_->body->getWorldTransform();
    Transform& t = rb.transform();
    // The synced pose is stored along with the transform, so the next SyncBodyIn does not mistake
    // this write for a move made by code.
    rb.syncedPosition_ = FromBt(xf.getOrigin());
    rb.syncedRotation_ = FromBt(xf.getRotation()).Normalized();
    t.SetPosition(rb.syncedPosition_);
    t.SetRotation(rb.syncedRotation_);
    // Only the compound's children follow the body by themselves; own objects have to be placed
    // again.
    for (Collider* c : rb.colliders_) {
        if (c->object_) PlaceOwnObject(*c);
    }
}

void Physics3DWorld::SyncBodyIn(Rigidbody& rb, float dt) {
    BulletBody& b = *rb.body_;
    const Transform& t = rb.transform();
    const Vector3 pos = t.position();
    const Quaternion rot = t.rotation();
    bool placed = false;
    if (Moved(pos, rb.syncedPosition_) || Turned(rot, rb.syncedRotation_)) {
        const btTransform pose = Pose(pos, rot);
        b.motion->setWorldTransform(pose);
        // A kinematic body gets its pose through the motion state alone. Bullet reads it during
        // the step and derives a velocity from the change, so the body pushes what it meets;
        // setting the world transform here would lose that.
        if (!rb.isKinematic_) {
            b.body->setWorldTransform(pose);
            b.body->setInterpolationWorldTransform(pose);
            b.body->activate(true);
        }
        rb.syncedPosition_ = pos;
        rb.syncedRotation_ = rot;
        placed = true;
    }
    // Move targets wait for a real step: a sync with dt 0 leaves them pending. If only one is set,
    // the other half comes from the transform. The synced pose is left alone on purpose, so that
    // after the step the body differs from it and WritePose carries the move to the transform.
    if (dt > 0.0f && (rb.movePosition_ || rb.moveRotation_)) {
        const btTransform pose = Pose(rb.movePosition_.value_or(pos), rb.moveRotation_.value_or(rot));
        b.motion->setWorldTransform(pose);
        if (!rb.isKinematic_) {
            b.body->setWorldTransform(pose);
            b.body->activate(true);
        }
        rb.movePosition_.reset();
        rb.moveRotation_.reset();
        placed = true;
    }
    if (placed) {
        for (Collider* c : rb.colliders_) {
            if (c->object_) PlaceOwnObject(*c);
        }
    }
}

// ---- colliders ----

void Physics3DWorld::LocalPose(const Collider& c, Vector3& position, Quaternion& rotation) const {
    // With a host the result is relative to it, rotation removed but scale not divided out,
    // because the shape is already built at world scale. An unrotated host at (5,0,0) and a
    // collider at (7,1,0) give (2,1,0) for any host scale. Without a host it is the world pose.
    const Transform& t = c.transform();
    if (c.host_) {
        const Transform& ht = c.host_->transform();
        const Quaternion inv = Quaternion::Inverse(ht.rotation());
        position = inv * (t.position() - ht.position());
        rotation = (inv * t.rotation()).Normalized();
    } else {
        position = t.position();
        rotation = t.rotation();
    }
}

void Physics3DWorld::AddCollider(Collider& c) {
    if (c.world_) return;
    registry_.Add(c);
    Attach(c);
}

void Physics3DWorld::RemoveCollider(Collider& c, bool endContacts) {
    if (c.world_ != this) return;
    Detach(c);
    registry_.Remove(c);
    // Done here and not in Detach, so that a rebuild, which detaches and attaches again, ends no
    // touching pairs by itself.
    if (endContacts) contacts_->EndContactsOf(c);
}

void Physics3DWorld::Attach(Collider& c) {
    Rigidbody* host = Registry::FindHost(c);
    if (host && !host->body_) AddBody(*host);  // its OnEnable has not come yet
    if (host && !host->body_) host = nullptr;
    if (c.shape_ || c.object_) return;  // attached while its new body joined
    Registry::Link(c, host);
    c.scale_ = c.transform().lossyScale();
    c.shape_ = c.BuildShape(c.scale_);
    LocalPose(c, c.localPosition_, c.localRotation_);
    if (host) host->colliders_.push_back(&c);
    // A collider whose shape could not be built stays linked and listed without a Bullet object.
    // SyncColliderIn still watches its scale, so a later change can give it one.
    if (!c.shape_) return;
    // A trigger cannot join the compound, because Bullet switches contact response off per object,
    // not per child shape.
    if (host && !c.isTrigger_) {
        if (c.shape_->concave && !host->isKinematic_) {
            Logger::Instance().Write(LogType::Warning, "a MeshCollider on the dynamic Rigidbody of '" +
                                                           host->gameObject().name() +
                                                           "' collides only with what is not static");
        }
        host->compound_.push_back(&c);
        RebuildBodyShape(*host);
    } else {
        CreateOwnObject(c);
    }
}

void Physics3DWorld::Detach(Collider& c) {
    if (Rigidbody* host = c.host_) {
        std::erase(host->colliders_, &c);
        const auto before = host->compound_.size();
        std::erase(host->compound_, &c);
        // The rebuild must come before the shape is released below, since the compound still
        // points to it.
        if (host->compound_.size() != before && !host->leaving_) RebuildBodyShape(*host);
    }
    DestroyOwnObject(c);
    c.shape_.reset();
    Registry::Unlink(c);
}

void Physics3DWorld::CreateOwnObject(Collider& c) {
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(c.shape_->shape.get());
    obj->setUserPointer(&c);
    obj->setUserIndex(kOwnedByCollider);
    int flags = obj->getCollisionFlags();
    if (c.isTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // By default the object is static and pairs with everything but other statics. A trigger
    // riding on a body moves to the default group with a full mask below, so that it meets static
    // colliders too.
    int group = btBroadphaseProxy::StaticFilter;
    int mask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;
    if (c.host_) {
        // A trigger that rides on a body: moved with it each step, never asleep.
        flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
        obj->setActivationState(DISABLE_DEACTIVATION);
        obj->setIgnoreCollisionCheck(c.host_->body_->body.get(), true);
        group = btBroadphaseProxy::DefaultFilter;
        mask = btBroadphaseProxy::AllFilter;
    }
    obj->setCollisionFlags(flags);
    c.object_ = std::move(obj);
    // Placed before it is added, so that its first broadphase bounds are right; PlaceOwnObject
    // skips the bounds update while there is no broadphase handle.
    PlaceOwnObject(c);
    impl_->world.addCollisionObject(c.object_.get(), group, mask);
}

void Physics3DWorld::DestroyOwnObject(Collider& c) {
    if (!c.object_) return;
    impl_->world.removeCollisionObject(c.object_.get());
    c.object_.reset();
}

void Physics3DWorld::PlaceOwnObject(Collider& c) {
    if (!c.object_ || !c.shape_) return;
    btTransform pose = Pose(c.localPosition_, c.localRotation_);
    // For a hosted collider the local pose is relative to the body, so it is combined with the
    // pose Bullet currently holds; otherwise it is already a world pose.
    if (c.host_ && c.host_->body_) pose = c.host_->body_->body->getWorldTransform() * pose;
    c.object_->setWorldTransform(pose * Offset(c.shape_->offset));
    if (c.object_->getBroadphaseHandle()) impl_->world.updateSingleAabb(c.object_.get());
}

// Bullet does not wake sleeping bodies when a static object beside them changes, so every body
// whose bounds overlap the object's is woken by hand.
void Physics3DWorld::WakeAround(const btCollisionObject& obj) {
    btVector3 lo, hi;
    obj.getCollisionShape()->getAabb(obj.getWorldTransform(), lo, hi);
    for (Rigidbody* rb : registry_.bodies()) {
        btVector3 blo, bhi;
        rb->body_->body->getAabb(blo, bhi);
        if (TestAabbAgainstAabb2(lo, hi, blo, bhi)) rb->body_->body->activate(true);
    }
}

void Physics3DWorld::RebuildCollider(Collider& c) {
    if (c.world_ != this) return;
    // Waking happens before and after the swap: first for bodies resting on the old shape, which
    // may now fall, then for those the new shape reaches. A solid collider on a body has no own
    // object, so its host is woken instead.
    if (c.object_) WakeAround(*c.object_);
    Detach(c);
    Attach(c);
    if (c.object_) WakeAround(*c.object_);
    if (c.host_ && c.host_->body_) c.host_->body_->body->activate(true);
}

void Physics3DWorld::SyncColliderIn(Collider& c) {
    // A new place in the hierarchy may mean another host, and a new scale needs another shape;
    // neither can be patched in place.
    if (Registry::PathChanged(c) || Moved(c.transform().lossyScale(), c.scale_)) {
        RebuildCollider(c);
        return;
    }
    if (!c.shape_) return;
    c.layer_ = c.gameObject().layer();
    Vector3 pos;
    Quaternion rot;
    LocalPose(c, pos, rot);
    // Compared with the last applied local pose, so slow drift adds up until it passes the
    // tolerance. A collider carried along by its host keeps its local pose and costs no rebuild.
    if (!Moved(pos, c.localPosition_) && !Turned(rot, c.localRotation_)) return;
    c.localPosition_ = pos;
    c.localRotation_ = rot;
    if (c.object_) {
        PlaceOwnObject(c);
    } else if (c.host_) {
        RebuildBodyShape(*c.host_);
    }
}

// ---- the step ----

void Physics3DWorld::SyncTransforms() {
    SyncIn(0.0f);
}

void Physics3DWorld::SyncIn(float dt) {
    // By index: re-attaching a collider may add a body to the list.
    const auto& bodies = registry_.bodies();
    const auto& colliders = registry_.colliders();
    for (std::size_t i = 0; i < bodies.size(); ++i) SyncBodyIn(*bodies[i], dt);
    for (std::size_t i = 0; i < colliders.size(); ++i) SyncColliderIn(*colliders[i]);
}

void Physics3DWorld::Step(float dt) {
    // Ignores a nested call made while a step is running, as well as a zero or negative time step.
    if (inStep_ || dt <= 0.0f) return;
    inStep_ = true;
    SyncIn(dt);
    // With zero allowed substeps Bullet advances exactly once by dt, instead of gathering time for
    // fixed steps of its own.
    impl_->world.stepSimulation(dt, 0, dt);
    for (Rigidbody* rb : registry_.bodies()) {
        const btRigidBody* body = rb->body_->body.get();
        const btTransform& xf = body->getWorldTransform();
        // Bodies at rest are skipped, so their transforms are not written each step. Slow creep
        // still gets through, because the comparison is with the last synced pose and not the
        // previous step's.
        if (Moved(FromBt(xf.getOrigin()), rb->syncedPosition_) ||
            Turned(FromBt(xf.getRotation()), rb->syncedRotation_)) {
            WritePose(*rb);
        }
    }
    contacts_->Collect(*this, impl_->dispatcher);
    inStep_ = false;
}

void Physics3DWorld::DispatchContacts() {
    contacts_->Dispatch();
}

std::size_t Physics3DWorld::touchingPairCount() const {
    return contacts_->pairCount();
}

// ---- queries ----

bool Physics3DWorld::Accepts(const Collider& c, int layerMask) const {
    return Registry::Accepts(c, layerMask, queriesHitTriggers);
}

namespace {

// Bullet shortens the ray to the fraction returned from each hit. Returning the unchanged closest
// fraction keeps the full length, so farther objects are reported too, in no useful order.
struct RayCollector : btCollisionWorld::RayResultCallback {
    struct Hit {
        const btCollisionObject* object;
        int child;
        float fraction;
        btVector3 normal;
    };
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const btVector3 n = normalInWorldSpace
                                ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // For a convex child of a compound Bullet puts the child's index in m_triangleIndex, which
        // ColliderOf then uses.
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        hits.push_back({r.m_collisionObject, child, static_cast<float>(r.m_hitFraction), n});
        return m_closestHitFraction;  // keep every hit
    }
    std::vector<Hit> hits;
};

struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    explicit OverlapCollector(const btCollisionObject& probe) : probe_(probe) {}
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet also reports points where the shapes are near but still apart; only touching or
        // penetrating ones count.
        if (cp.getDistance() > 0) return 0;
        // Bullet may pass the pair in either order, so the probe is recognised by address and the
        // child index taken from the other side.
        const bool firstIsProbe = w0->getCollisionObject() == &probe_;
        hits.push_back({firstIsProbe ? w1->getCollisionObject() : w0->getCollisionObject(),
                        firstIsProbe ? index1 : index0});
        return 0;
    }
    struct Hit {
        const btCollisionObject* object;
        int child;
    };
    std::vector<Hit> hits;

private:
    const btCollisionObject& probe_;
};

}  // namespace

std::vector<RaycastHit> Physics3DWorld::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                                   int layerMask) {
    std::vector<RaycastHit> out;
    const Vector3 dir = direction.Normalized();
    // The negated comparison rejects NaN as well as zero and negative distances.
    if (dir.SqrMagnitude() == 0.0f || !(maxDistance > 0.0f)) return out;
    maxDistance = std::min(maxDistance, kMaxRayDistance);
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
    RayCollector cb;
    impl_->world.rayTest(from, to, cb);
    std::sort(cb.hits.begin(), cb.hits.end(),
              [](const auto& a, const auto& b) { return a.fraction < b.fraction; });
    for (const auto& h : cb.hits) {
        Collider* c = ColliderOf(h.object, h.object->getUserIndex() == kOwnedByBody ? h.child : -1);
        if (!c || !Accepts(*c, layerMask)) continue;
        // One collider can be hit several times. As the hits are sorted, the one already kept is
        // the nearest.
        if (std::any_of(out.begin(), out.end(), [&](const RaycastHit& o) { return o.collider == c; }))
            continue;
        RaycastHit hit;
        hit.collider = c;
        hit.rigidbody = c->attachedRigidbody();
        hit.point = FromBt(from.lerp(to, h.fraction));
        hit.normal = FromBt(h.normal.normalized());
        // The fraction refers to the capped length: 0.2 of a 50 unit ray is 10, and 0.001 of an
        // infinite request is 100.
        hit.distance = h.fraction * maxDistance;
        out.push_back(hit);
    }
    return out;
}

bool Physics3DWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                             int layerMask) {
    // Filtering happens after the ray test, so the nearest accepted hit is known only from the
    // full list. On a miss the caller's hit stays untouched.
    auto all = RaycastAll(origin, direction, maxDistance, layerMask);
    if (all.empty()) return false;
    hit = all.front();
    return true;
}

namespace {

std::vector<Collider*> Overlap(const Physics3DWorld& w, btCollisionWorld& world, btCollisionShape& shape,
                               const btTransform& pose, const std::function<bool(const Collider&)>& accept) {
    // The probe lives on the stack and is never added to the world; contactTest only compares it
    // with the objects there. Several contact points may name one collider, so duplicates are
    // dropped, and the order is simply that in which Bullet found them.
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(pose);
    OverlapCollector cb(probe);
    world.contactTest(&probe, cb);
    std::vector<Collider*> out;
    for (const auto& h : cb.hits) {
        Collider* c = w.ColliderOf(h.object, h.object->getUserIndex() == kOwnedByBody ? h.child : -1);
        if (c && accept(*c) && std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
    }
    return out;
}

}  // namespace

std::vector<Collider*> Physics3DWorld::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation,
                                                  int layerMask) {
    // Negated comparisons turn away NaN along with flat or negative boxes.
    if (!(halfExtents.x > 0.0f) || !(halfExtents.y > 0.0f) || !(halfExtents.z > 0.0f)) return {};
    btBoxShape box(ToBt(halfExtents));
    // The outer size stays halfExtents: Bullet keeps a box's margin inside its dimensions and
    // enlarges the core when the margin shrinks.
    box.setMargin(0.0f);
    return Overlap(*this, impl_->world, box, Pose(center, orientation.Normalized()),
                   [&](const Collider& c) { return Accepts(c, layerMask); });
}

std::vector<Collider*> Physics3DWorld::OverlapSphere(Vector3 center, float radius, int layerMask) {
    if (!(radius > 0.0f)) return {};
    btSphereShape sphere(radius);
    return Overlap(*this, impl_->world, sphere, Pose(center, Quaternion::Identity()),
                   [&](const Collider& c) { return Accepts(c, layerMask); });
}

}  // namespace engine
