/*
 * Keeps a Box2D world in step with the engine's 2D bodies and colliders, and answers ray and
 * overlap queries on it. A step copies transforms moved by code into the world, runs Box2D, sweeps
 * the bodies that ask for continuous detection, writes poses back and collects contacts;
 * DispatchContacts is a separate call after it. Fixtures, and bodies made for a Rigidbody2D, carry
 * a pointer to their component as user data, which filtering, sweeps and queries use to find it
 * again. The synced poses stored in the components tell a move made by code from one the step
 * wrote.
 */
#include "engine/physics/Physics2DWorld.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Logger.h"
#include "engine/core/Object.h"
#include "engine/physics/Box2DMath.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ContactTracker2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/ShapeBuilder2D.h"

namespace engine {

using box2d::AngleDelta;
using box2d::AngleOf;
using box2d::AxisOf;
using box2d::FromB2;
using box2d::ToB2;

namespace {

// Rays are cut to this length because Box2D squares lengths in float: the default distance of 1e30
// would overflow when squared.
constexpr float kMaxRayDistance = 100000.0f;

// Reads back the pointer CreateFixtures stored. Callers check for null before they use it.
Collider2D* ColliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

// The tolerance grows with the new position, as float precision shrinks there: 0.0001 within one
// unit of the origin, 0.05 at x = 500. Smaller moves are left out of the world until they add up
// past it.
bool Moved(Vector2 a, Vector2 b) {
    const float eps = 1e-4f * std::max({1.0f, std::fabs(a.x), std::fabs(a.y)});
    return std::fabs(a.x - b.x) > eps || std::fabs(a.y - b.y) > eps;
}

using box2d::Turned;

// Radians from -pi to pi, so whole turns are lost: the axis of a body at 7 radians gives about
// 0.72. SyncBodyIn therefore avoids it when the axis has not turned.
float AngleOfAxis(Vector2 axis) {
    return std::atan2(axis.y, axis.x);
}

// Dynamic leaves the switch to share the last return, which also catches a value outside the enum.
b2BodyType ToB2(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
        case RigidbodyType2D::Dynamic:
            break;
    }
    return b2_dynamicBody;
}

// Collects fixtures that pass a test, one entry per collider.
class QueryCollector : public b2QueryCallback {
public:
    template <class F>
    explicit QueryCollector(F&& test) : test_(std::forward<F>(test)) {}
    // Returning true keeps the query going. A collider found already is not tested again, but one
    // whose first fixture failed the test can still get in through another.
    bool ReportFixture(b2Fixture* f) override {
        Collider2D* c = ColliderOf(f);
        if (!c || std::find(found.begin(), found.end(), c) != found.end()) return true;
        if (test_(*f, *c)) found.push_back(c);
        return true;
    }
    std::vector<Collider2D*> found;

private:
    std::function<bool(b2Fixture&, Collider2D&)> test_;
};

// Box2D reports fixtures in no order of distance, and the returned number steers the ray. For the
// nearest hit, `hits` holds one entry at most; for all hits it is unsorted and may name a collider
// more than once.
class RayCollector : public b2RayCastCallback {
public:
    template <class F>
    RayCollector(bool all, F&& accept) : all_(all), accept_(std::forward<F>(accept)) {}
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        Collider2D* c = ColliderOf(f);
        if (!c || !accept_(*c)) return -1.0f;  // ignore this one, go on
        if (!all_) {
            // The ray is already clipped to the last hit, so a new one is nearer and replaces it:
            // after a hit at 0.6, one at 0.3 can come but not one at 0.8.
            hits.clear();
            hits.push_back({c, FromB2(point), FromB2(normal), fraction});
            return fraction;  // clip the ray: only nearer hits from here on
        }
        hits.push_back({c, FromB2(point), FromB2(normal), fraction});
        // 1 keeps the ray at full length, so farther fixtures are still reported.
        return 1.0f;
    }
    struct Hit {
        Collider2D* collider;
        Vector2 point, normal;
        float fraction;
    };
    std::vector<Hit> hits;

private:
    bool all_;
    std::function<bool(Collider2D&)> accept_;
};

}  // namespace

// Decides by the engine's layer matrix in place of Box2D's own category bits. It reads the layer
// stored in the collider, so a changed game object layer counts once SyncColliderIn has copied it.
struct Physics2DWorld::Filter : b2ContactFilter {
    explicit Filter(Physics2DWorld& w) : world(w) {}
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        const Collider2D* ca = ColliderOf(a);
        const Collider2D* cb = ColliderOf(b);
        return ca && cb && world.LayersCollide(ca->layer_, cb->layer_);
    }
    Physics2DWorld& world;
};

// Passes Box2D's contact events to the tracker. They come while the world is locked in a step, and
// an end can also come outside it, when a touching fixture is destroyed.
struct Physics2DWorld::Listener : b2ContactListener {
    explicit Listener(ContactTracker2D& t) : tracker(t) {}
    void BeginContact(b2Contact* contact) override { tracker.ContactBegan(*contact); }
    void EndContact(b2Contact* contact) override { tracker.ContactEnded(*contact); }
    ContactTracker2D& tracker;
};

Physics2DWorld::Physics2DWorld(Engine& engine)
    : engine_(engine),
      filter_(std::make_unique<Filter>(*this)),
      world_(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))),
      contacts_(std::make_unique<ContactTracker2D>()) {
    // Made here and not in the initializer list, as it keeps a reference to the tracker, which
    // must exist first.
    listener_ = std::make_unique<Listener>(*contacts_);
    world_->SetContactFilter(filter_.get());
    world_->SetContactListener(listener_.get());
    // Box2D's own continuous pass is never used: it sweeps every dynamic body against static ones
    // whether it asked or not, and searches every contact again after each impact it handles (cost
    // that grows with the square of the bodies). SolveContinuous sweeps only the bodies that ask.
    world_->SetContinuousPhysics(false);
}

Physics2DWorld::~Physics2DWorld() {
    // Components still in the world (an engine torn down without destroying its objects) forget it.
    for (Collider2D* c : registry_.colliders()) {
        // The pointers are just dropped: the fixtures and bodies themselves are freed with the
        // world below.
        c->body_ = nullptr;
        c->fixtures_.clear();
    }
    for (Rigidbody2D* rb : registry_.bodies()) rb->body_ = nullptr;
    registry_.ForgetAll();
    world_->SetContactListener(nullptr);
    world_->SetContactFilter(nullptr);
    world_.reset();
}

Vector2 Physics2DWorld::gravity() const {
    return FromB2(world_->GetGravity());
}

void Physics2DWorld::SetGravity(Vector2 g) {
    world_->SetGravity(ToB2(g));
    // Box2D does not apply gravity to sleeping bodies, so a resting one would stay where it is
    // under the new gravity. Kinematic and static bodies ignore gravity and are left alone.
    for (Rigidbody2D* rb : registry_.bodies()) {
        if (rb->body_->GetType() == b2_dynamicBody) rb->body_->SetAwake(true);
    }
}

// ---- the collision matrix ----

void Physics2DWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (!matrix_.SetIgnore(layerA, layerB, ignore)) return;
    // Existing contacts are filtered again in the next step.
    for (Collider2D* c : registry_.colliders()) {
        // Refilter flags the fixture's contacts for another check and touches its proxies, so
        // pairs that may now collide are found as well as pairs that no longer may.
        if (c->layer_ == layerA || c->layer_ == layerB) {
            for (b2Fixture* f : c->fixtures_) f->Refilter();
        }
    }
}

bool Physics2DWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
    return !LayersCollide(layerA, layerB);
}

bool Physics2DWorld::LayersCollide(int layerA, int layerB) const {
    return matrix_.Collide(layerA, layerB);
}

int Physics2DWorld::GetLayerCollisionMask(int layer) const {
    return matrix_.MaskOf(layer);
}

void Physics2DWorld::SetLayerCollisionMask(int layer, int mask) {
    // A layer out of range changes nothing. The loop goes through IgnoreLayerCollision so that
    // contacts already made follow the new mask too.
    if (layer < 0 || layer >= LayerMask::kLayerCount) return;
    for (int other = 0; other < LayerMask::kLayerCount; ++other) {
        IgnoreLayerCollision(layer, other, !LayerMask(mask).Contains(other));
    }
}

// ---- bodies ----

void Physics2DWorld::AddBody(Rigidbody2D& rb) {
    // Attach may have added the body already, ahead of its own OnEnable, so a second call must do
    // nothing.
    if (rb.body_) return;
    if (world_->IsLocked()) {
        Logger::Instance().Write(LogType::Error,
                                 "a Rigidbody2D cannot join the world inside the physics step");
        return;
    }
    Transform& t = rb.transform();
    const Vector2 pos = t.position().xy();
    const Vector2 axis = AxisOf(t);
    const float angle = AngleOfAxis(axis);
    b2BodyDef def;
    def.type = ToB2(rb.bodyType_);
    def.position = ToB2(pos);
    def.angle = angle;
    def.linearVelocity = ToB2(rb.velocity_);
    // The component keeps degrees per second and Box2D takes radians: 180 becomes about 3.14.
    def.angularVelocity = rb.angularVelocity_ * box2d::kDegToRad;
    def.linearDamping = rb.drag_;
    def.angularDamping = rb.angularDrag_;
    def.gravityScale = rb.gravityScale_;
    def.fixedRotation = rb.freezeRotation_;
    def.bullet = rb.collisionDetection_ == CollisionDetectionMode2D::Continuous;
    def.enabled = rb.simulated_;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&rb);
    rb.body_ = world_->CreateBody(&def);
    // Records the pose the world now has, so that the next SyncBodyIn does not take it for a move
    // made by code.
    rb.syncedPosition_ = pos;
    rb.syncedAngle_ = angle;
    rb.syncedAxis_ = axis;
    registry_.Add(rb);
    // Colliders below that now have this body as their nearest one move onto it.
    for (Collider2D* c : rb.gameObject().GetComponentsInChildren<Collider2D>()) {
        // The body is set by now, so Attach links the collider to it without calling AddBody
        // again.
        if (registry_.HostChanged(*c)) {
            Detach(*c);
            Attach(*c);
        }
    }
    // Attach sets the mass for colliders it moves over; this call also covers a body that got
    // none.
    ApplyMass(rb);
}

void Physics2DWorld::RemoveBody(Rigidbody2D& rb) {
    if (!rb.body_) return;
    // Makes Detach skip the mass update while the colliders leave a body about to be destroyed.
    rb.leaving_ = true;
    // The velocities go back to the component, so the body starts with them if AddBody puts it in
    // a world again.
    rb.velocity_ = FromB2(rb.body_->GetLinearVelocity());
    rb.angularVelocity_ = rb.body_->GetAngularVelocity() * box2d::kRadToDeg;
    // The colliders must be off the body before DestroyBody, which frees the fixtures they point
    // to. One that leaves the world also has its contacts ended; one that stays is attached
    // afresh, to another host or to a static body of its own.
    Registry::ReleaseColliders(
        rb, [&](Collider2D& c) { RemoveCollider(c, true); },
        [&](Collider2D& c) {
            Detach(c);
            Attach(c);
        });
    if (rb.body_) {
        world_->DestroyBody(rb.body_);
        rb.body_ = nullptr;
    }
    registry_.Remove(rb);
    // Drops targets still waiting, which would otherwise pull the body there in its first step
    // after joining again.
    rb.movePosition_.reset();
    rb.moveAngle_.reset();
    rb.moving_ = false;
}

void Physics2DWorld::ApplyBodySettings(Rigidbody2D& rb) {
    b2Body* b = rb.body_;
    if (!b) return;
    b->SetGravityScale(rb.gravityScale_);
    b->SetLinearDamping(rb.drag_);
    b->SetAngularDamping(rb.angularDrag_);
    b->SetBullet(rb.collisionDetection_ == CollisionDetectionMode2D::Continuous);
    // Box2D clears the spin and works out the mass from the shapes when this flag changes, so
    // ApplyMass has to come after it.
    if (b->IsFixedRotation() != rb.freezeRotation_) b->SetFixedRotation(rb.freezeRotation_);
    ApplyMass(rb);
    if (b->GetType() == b2_dynamicBody) b->SetAwake(true);
}

// Lets Box2D work out mass, centre and inertia from the shapes' densities, and stops there for
// automatic mass. For a set mass it keeps the centre and scales the inertia to match. Call it
// after any change to the fixtures, as Box2D then overwrites a set mass.
void Physics2DWorld::ApplyMass(Rigidbody2D& rb) {
    b2Body* b = rb.body_;
    if (!b || b->GetType() != b2_dynamicBody) return;
    b->ResetMassData();
    if (rb.useAutoMass_) return;
    // Box2D would take a mass of zero or less as 1, so the smallest one is kept above zero.
    const float mass = std::max(rb.mass_, 1e-4f);
    b2MassData md;
    b->GetMassData(&md);
    const bool hasShapes = std::any_of(rb.colliders_.begin(), rb.colliders_.end(),
                                       [](const Collider2D* c) { return !c->fixtures_.empty(); });
    if (hasShapes && md.mass > 0.0f) {
        const float r2 = b2Dot(md.center, md.center);
        // Box2D gives inertia about the body's origin, but scaling by mass works about the centre,
        // so the offset part is taken off and put back with the new mass. With mass 2, inertia 5
        // and r2 = 1, a set mass of 6 gives (5 - 2) * 3 = 9, then 9 + 6 = 15.
        const float centralI = std::max(0.0f, md.I - md.mass * r2) * (mass / md.mass);
        md.mass = mass;
        md.I = b->IsFixedRotation() ? 0.0f : centralI + mass * r2;
    } else {
        // With no mass from shapes, the whole mass sits at the body's origin, and zero inertia
        // means no torque can turn it.
        md.mass = mass;
        md.center.SetZero();
        md.I = 0.0f;
    }
    b->SetMassData(&md);
}

void Physics2DWorld::SetBodyType(Rigidbody2D& rb, RigidbodyType2D type) {
    // Stored even without a body, as AddBody reads it when the component joins.
    rb.bodyType_ = type;
    b2Body* b = rb.body_;
    if (!b) return;
    // A body moved by code since the last step keeps the place it was moved to.
    SyncBodyIn(rb, 0.0f);
    // SetType destroys the body's contacts and works out the mass from the shapes, so a set mass
    // has to be applied again after it.
    b->SetType(ToB2(type));
    ApplyMass(rb);
    if (type != RigidbodyType2D::Static) b->SetAwake(true);
}

void Physics2DWorld::SetSimulated(Rigidbody2D& rb, bool on) {
    rb.simulated_ = on;
    b2Body* b = rb.body_;
    if (!b || b->IsEnabled() == on) return;
    // Takes in a move made while the body was off, so that enabling it makes contacts at the new
    // place and not the old.
    if (on) SyncBodyIn(rb, 0.0f);
    b->SetEnabled(on);
    if (!on) {
        // Works on a copy, so the loop stays valid if ending contacts changes the body's list, and
        // the check passes over a collider gone by then.
        std::vector<Ref<Collider2D>> attached(rb.colliders_.begin(), rb.colliders_.end());
        for (auto& c : attached) {
            if (c) contacts_->EndContactsOf(*c);
        }
    }
}

void Physics2DWorld::WritePose(Rigidbody2D& rb) {
    b2Body* b = rb.body_;
    if (!b) return;
    const b2Transform& xf = b->GetTransform();
    const Vector2 p = FromB2(xf.p);
    const Vector2 axis{xf.q.c, xf.q.s};
    Transform& t = rb.transform();
    const Quaternion q = t.rotation();
    // Box2D knows no z, so the transform keeps its own.
    t.SetPosition({p.x, p.y, t.position().z});
    if (std::fabs(q.x) < 1e-6f && std::fabs(q.y) < 1e-6f) {
        t.SetRotation(box2d::ZRotation(axis.x, axis.y));
    } else {
        // Tilted out of the plane: turn about z only, keeping the tilt.
        const float delta = AngleDelta(b->GetAngle(), AngleOf(t));
        t.SetRotation(Quaternion::AngleAxis(delta * box2d::kRadToDeg, {0.0f, 0.0f, 1.0f}) * q);
    }
    // Remembers what was written. Without this the next SyncBodyIn would see a move by code, set
    // the pose again and wake the body.
    rb.syncedPosition_ = p;
    rb.syncedAngle_ = b->GetAngle();
    rb.syncedAxis_ = axis;
}

// Brings the component's wishes into the world in two parts. A transform moved by code teleports
// the body; a target position or angle becomes a velocity for one step. With a dt of 0 the targets
// stay waiting for the next real step.
void Physics2DWorld::SyncBodyIn(Rigidbody2D& rb, float dt) {
    b2Body* b = rb.body_;
    const Transform& t = rb.transform();
    const Vector2 pos = t.position().xy();
    const Vector2 axis = AxisOf(t);
    if (Moved(pos, rb.syncedPosition_) || Turned(axis, rb.syncedAxis_)) {
        // After a plain move the stored angle is kept, since the axis alone would lose whole turns
        // and make the body's angle jump.
        const float angle = Turned(axis, rb.syncedAxis_) ? AngleOfAxis(axis) : rb.syncedAngle_;
        b->SetTransform(ToB2(pos), angle);
        if (b->GetType() != b2_staticBody) b->SetAwake(true);
        rb.syncedPosition_ = pos;
        rb.syncedAngle_ = angle;
        rb.syncedAxis_ = axis;
    }
    if (dt <= 0.0f || (!rb.movePosition_ && !rb.moveAngle_)) return;
    // A static body has no velocity to carry it, so it jumps to the target. Step writes no poses
    // for static bodies, hence the WritePose here.
    if (b->GetType() == b2_staticBody) {
        b->SetTransform(ToB2(rb.movePosition_.value_or(pos)), rb.moveAngle_.value_or(b->GetAngle()));
        rb.movePosition_.reset();
        rb.moveAngle_.reset();
        WritePose(rb);
        return;
    }
    // The velocity that reaches the target in this step; the body's own comes back after it.
    rb.moving_ = true;
    rb.savedVelocity_ = FromB2(b->GetLinearVelocity());
    rb.savedAngularVelocity_ = b->GetAngularVelocity();
    // A target 0.5 units away with a dt of 0.02 gives a speed of 25. A part without a target keeps
    // the body's own velocity.
    const Vector2 v =
        rb.movePosition_ ? (*rb.movePosition_ - FromB2(b->GetPosition())) / dt : rb.savedVelocity_;
    const float w = rb.moveAngle_ ? AngleDelta(*rb.moveAngle_, b->GetAngle()) / dt : rb.savedAngularVelocity_;
    b->SetLinearVelocity(ToB2(v));
    b->SetAngularVelocity(w);
    b->SetAwake(true);
    rb.movePosition_.reset();
    rb.moveAngle_.reset();
}

// ---- colliders ----

Affine2D Physics2DWorld::ToBodyFrame(const Collider2D& c) const {
    const Affine2D local = Affine2D::FromMatrix(c.transform().localToWorldMatrix());
    if (c.host_) {
        const Transform& ht = c.host_->transform();
        // The inverse takes out the host's position and rotation but not its scale, as Box2D
        // bodies have none; scale ends up in the shapes. With an unturned host at (10, 0), a
        // collider at (12, 0) with scale 2 gets offset (2, 0) and scale 2.
        return Affine2D::InverseRigid(ht.position().xy(), AxisOf(ht)) * local;
    }
    return Affine2D::InverseRigid(c.transform().position().xy(), AxisOf(c.transform())) * local;
}

void Physics2DWorld::AddCollider(Collider2D& c) {
    if (c.world_) return;
    if (world_->IsLocked()) {
        Logger::Instance().Write(LogType::Error,
                                 "a Collider2D cannot join the world inside the physics step");
        return;
    }
    registry_.Add(c);
    Attach(c);
}

void Physics2DWorld::RemoveCollider(Collider2D& c, bool endContacts) {
    if (c.world_ != this) return;
    Detach(c);
    registry_.Remove(c);
    if (endContacts) contacts_->EndContactsOf(c);
}

// Puts the collider on its nearest host's body, or on a static body of its own. The host may have
// to join first, and AddBody attaches the colliders below it, possibly this one, so c.body_ is
// checked again afterwards.
void Physics2DWorld::Attach(Collider2D& c) {
    Rigidbody2D* host = Registry::FindHost(c);
    if (host && !host->body_) AddBody(*host);  // its OnEnable has not come yet
    // If the host could not join, the collider is treated as having none.
    if (host && !host->body_) host = nullptr;
    if (c.body_) return;  // attached while its new body joined
    Registry::Link(c, host);
    if (host) {
        c.body_ = host->body_;
        host->colliders_.push_back(&c);
    } else {
        const Transform& t = c.transform();
        c.staticPosition_ = t.position().xy();
        c.staticAxis_ = AxisOf(t);
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = ToB2(c.staticPosition_);
        def.angle = AngleOfAxis(c.staticAxis_);
        // This body carries no user data, by which SolveContinuous knows that no Rigidbody2D
        // stands behind it.
        c.body_ = world_->CreateBody(&def);
    }
    CreateFixtures(c);
    // Adding fixtures made Box2D recompute the mass, so a set mass is put back.
    if (host) ApplyMass(*host);
}

void Physics2DWorld::Detach(Collider2D& c) {
    if (!c.body_) return;
    DestroyFixtures(c);
    if (Rigidbody2D* host = c.host_) {
        // Off the list before ApplyMass, which looks through it for colliders with fixtures.
        std::erase(host->colliders_, &c);
        if (!host->leaving_) ApplyMass(*host);
    } else {
        world_->DestroyBody(c.body_);
    }
    c.body_ = nullptr;
    // Comes last, as the branch above still needs the link to the host.
    Registry::Unlink(c);
}

void Physics2DWorld::CreateFixtures(Collider2D& c) {
    // Kept so that SyncColliderIn can tell later whether the shapes still fit.
    c.toBody_ = ToBodyFrame(c);
    ShapeBuilder2D shapes(c.toBody_);
    c.BuildShapes(shapes);
    b2FixtureDef def;
    def.density = std::max(c.density_, 0.0f);
    def.friction = std::max(c.friction_, 0.0f);
    def.restitution = std::clamp(c.bounciness_, 0.0f, 1.0f);
    def.isSensor = c.isTrigger_;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&c);
    for (const auto& p : shapes.polygons()) {
        b2Vec2 v[ShapeBuilder2D::kMaxPolygonVertices];
        for (int i = 0; i < p.count; ++i) v[i] = ToB2(p.points[static_cast<std::size_t>(i)]);
        b2PolygonShape s;
        s.Set(v, p.count);
        def.shape = &s;
        // CreateFixture copies the shape, so the local one may go out of scope.
        c.fixtures_.push_back(c.body_->CreateFixture(&def));
    }
    for (const auto& circle : shapes.circles()) {
        b2CircleShape s;
        s.m_p = ToB2(circle.center);
        s.m_radius = circle.radius;
        def.shape = &s;
        c.fixtures_.push_back(c.body_->CreateFixture(&def));
    }
    for (const auto& e : shapes.edges()) {
        b2EdgeShape s;
        // Two-sided edges stop things coming from either side. Without a radius of its own, the
        // edge keeps Box2D's default skin.
        s.SetTwoSided(ToB2(e.a), ToB2(e.b));
        if (e.radius > 0.0f) s.m_radius = e.radius;
        def.shape = &s;
        c.fixtures_.push_back(c.body_->CreateFixture(&def));
    }
}

void Physics2DWorld::DestroyFixtures(Collider2D& c) {
    for (b2Fixture* f : c.fixtures_) c.body_->DestroyFixture(f);
    c.fixtures_.clear();
}

void Physics2DWorld::RebuildCollider(Collider2D& c) {
    if (c.world_ != this || !c.body_) return;
    if (world_->IsLocked()) {
        Logger::Instance().Write(LogType::Error, "a Collider2D cannot change inside the physics step");
        return;
    }
    // A collider moved in the hierarchy, or with another nearest host, may belong on a different
    // body, so new fixtures alone would not do.
    if (Registry::PathChanged(c) || Registry::FindHost(c) != c.host_) {
        Detach(c);
        Attach(c);
        return;
    }
    DestroyFixtures(c);
    if (!c.host_) {
        const Transform& t = c.transform();
        c.staticPosition_ = t.position().xy();
        c.staticAxis_ = AxisOf(t);
        // The body is moved while it has no fixtures; CreateFixtures then works from the same
        // transform.
        c.body_->SetTransform(ToB2(c.staticPosition_), AngleOfAxis(c.staticAxis_));
    }
    CreateFixtures(c);
    if (c.host_) ApplyMass(*c.host_);
}

void Physics2DWorld::SyncColliderIn(Collider2D& c) {
    if (!c.body_) return;
    if (const int layer = c.gameObject().layer(); layer != c.layer_) {
        // The stored layer must change before Refilter has its effect, since the contact filter
        // reads it.
        c.layer_ = layer;
        for (b2Fixture* f : c.fixtures_) f->Refilter();
    }
    if (Registry::PathChanged(c)) {
        Detach(c);
        Attach(c);
        return;
    }
    if (!c.host_) {
        const Transform& t = c.transform();
        const Vector2 pos = t.position().xy();
        const Vector2 axis = AxisOf(t);
        if (Moved(pos, c.staticPosition_) || Turned(axis, c.staticAxis_)) {
            c.staticPosition_ = pos;
            c.staticAxis_ = axis;
            c.body_->SetTransform(ToB2(pos), AngleOfAxis(axis));
        }
    }
    // Scale, or the place within the body, changed: new shapes.
    const Affine2D toBody = ToBodyFrame(c);
    const Vector3 wp = c.transform().position();
    // The frame is a difference of world positions, so its rounding error grows with them: the
    // offset may differ by 0.00001 near the origin and 0.01 at x = 1000. A fixed tolerance would
    // rebuild fixtures far out, and lose their contacts, over mere rounding.
    const float reach = std::max({1.0f, std::fabs(wp.x), std::fabs(wp.y)});
    if (!toBody.NearlyEquals(c.toBody_, 1e-5f, 1e-5f * reach)) {
        DestroyFixtures(c);
        CreateFixtures(c);
        if (c.host_) ApplyMass(*c.host_);
    }
}

void Physics2DWorld::EndContactsOf(Collider2D& c) {
    contacts_->EndContactsOf(c);
}

// ---- the step ----

void Physics2DWorld::SyncTransforms() {
    // No time passes, so waiting move targets stay for the next step.
    SyncIn(0.0f);
}

void Physics2DWorld::SyncIn(float dt) {
    // By index: re-attaching a collider may add a body to the list.
    const auto& bodies = registry_.bodies();
    const auto& colliders = registry_.colliders();
    for (std::size_t i = 0; i < bodies.size(); ++i) SyncBodyIn(*bodies[i], dt);
    for (std::size_t i = 0; i < colliders.size(); ++i) SyncColliderIn(*colliders[i]);
}

void Physics2DWorld::Step(float dt) {
    // Refuses a step from within a step, and a dt that moves nothing.
    if (inStep_ || world_->IsLocked() || dt <= 0.0f) return;
    inStep_ = true;
    SyncIn(dt);
    const bool continuous = AnyContinuousBody();
    // Recorded after SyncIn, so that a teleport by code does not count as motion to sweep.
    if (continuous) RecordStepStart();
    world_->Step(dt, velocityIterations, positionIterations);
    // Runs before the poses are written, so the transforms get the corrected places.
    if (continuous) SolveContinuous();
    for (Rigidbody2D* rb : registry_.bodies()) {
        b2Body* b = rb->body_;
        // The velocity was borrowed to reach a target in this step; left in place, it would carry
        // the body on past it.
        if (rb->moving_) {
            rb->moving_ = false;
            b->SetLinearVelocity(ToB2(rb->savedVelocity_));
            b->SetAngularVelocity(rb->savedAngularVelocity_);
        }
        if (b->GetType() != b2_staticBody && b->IsAwake() && b->IsEnabled()) WritePose(*rb);
    }
    contacts_->Collect();
    inStep_ = false;
}

bool Physics2DWorld::AnyContinuousBody() const {
    // Lets a step skip the recording and the sweep when no body asks. Kinematic bodies do not
    // count, as the sweep corrects dynamic ones.
    return std::any_of(registry_.bodies().begin(), registry_.bodies().end(), [](const Rigidbody2D* rb) {
        return rb->collisionDetection_ == CollisionDetectionMode2D::Continuous && rb->body_->IsEnabled() &&
               rb->body_->GetType() == b2_dynamicBody;
    });
}

void Physics2DWorld::RecordStepStart() {
    ++stepSerial_;
    // Records moving bodies that did not ask as well, since a sweep needs the motion of both
    // sides. The serial marks a pose as this step's; a body with an older one is taken as still.
    for (Rigidbody2D* rb : registry_.bodies()) {
        const b2Body* b = rb->body_;
        if (b->GetType() == b2_staticBody || !b->IsEnabled()) continue;
        rb->stepStartCenter_ = FromB2(b->GetWorldCenter());
        rb->stepStartAngle_ = b->GetAngle();
        rb->stepStartSerial_ = stepSerial_;
    }
}

namespace {

// How far any point of a fixture can have moved over a sweep: its centre's way plus the turn times the
// reach of the fixture's box from the centre.
float MotionBound(const b2Sweep& s, const b2Fixture& f, int child) {
    const float way = b2Distance(s.c0, s.c);
    const float turn = std::fabs(s.a - s.a0);
    if (turn == 0.0f) return way;
    const b2AABB& box = f.GetAABB(child);
    const b2Vec2 far(std::max(std::fabs(box.lowerBound.x - s.c.x), std::fabs(box.upperBound.x - s.c.x)),
                     std::max(std::fabs(box.lowerBound.y - s.c.y), std::fabs(box.upperBound.y - s.c.y)));
    // The box is measured from the centre's end position, and the start may lie `way` farther off,
    // so that is added to the reach. With way 1, turn 0.5 and a reach of 2, the bound is 1 + 0.5 *
    // 3 = 2.5.
    return way + turn * (far.Length() + way);
}

// The shortest way between two shapes' cores (their radii left out) at the sweeps' time t.
b2DistanceOutput CoreGap(const b2TOIInput& in, float t) {
    b2DistanceInput d;
    d.proxyA = in.proxyA;
    d.proxyB = in.proxyB;
    in.sweepA.GetTransform(&d.transformA, t);
    in.sweepB.GetTransform(&d.transformB, t);
    // Without radii the distance is 0 just when the cores themselves meet, not when their skins
    // do.
    d.useRadii = false;
    b2SimplexCache cache;
    cache.count = 0;
    b2DistanceOutput out;
    b2Distance(&out, &cache, &d);
    return out;
}

}  // namespace

// Finds each continuous body's earliest impact among its contacts and moves the body back to it,
// along with a dynamic one it hit. The rest of that step's motion is dropped, while velocities
// stay, so the next step solves the contact. Bodies are handled in turn, and one moved back
// earlier is swept along its shortened way.
void Physics2DWorld::SolveContinuous() {
    // A body's motion over the step: from its pose at the step's start (when recorded) to its pose now.
    auto sweepOf = [serial = stepSerial_](b2Body& b) {
        b2Sweep s;
        s.localCenter = b.GetLocalCenter();
        s.c = b.GetWorldCenter();
        s.a = b.GetAngle();
        s.c0 = s.c;
        s.a0 = s.a;
        s.alpha0 = 0.0f;
        const auto* rb = reinterpret_cast<const Rigidbody2D*>(b.GetUserData().pointer);
        if (rb && b.GetType() != b2_staticBody && rb->stepStartSerial_ == serial) {
            s.c0 = ToB2(rb->stepStartCenter_);
            s.a0 = rb->stepStartAngle_;
        }
        return s;
    };
    // The candidates are the body's contacts: the step widened each fixture's proxy over its sweep and
    // made a contact for every pair whose widened boxes overlap and that the filters let collide. A pair
    // touching at the step's start (its cores nearer than their two radii) had its contact solved by
    // the step. Of the others, only those that pass through each other or end core in core need the
    // body moved back to its first impact; one that ends in the other's skin touches from the next step
    // on and the solver parts the two, and one that moved less than the two radii can do neither.
    std::vector<b2Body*> movedBack;
    for (Rigidbody2D* rb : registry_.bodies()) {
        b2Body* body = rb->body_;
        if (rb->collisionDetection_ != CollisionDetectionMode2D::Continuous || body->GetType() != b2_dynamicBody ||
            !body->IsEnabled() || !body->IsAwake() || rb->stepStartSerial_ != stepSerial_)
            continue;
        const b2Sweep sweep = sweepOf(*body);
        // A body that hardly moved passes through nothing (what moves into it does so by its own motion).
        float moved = 0.0f;
        for (const b2Fixture* f = body->GetFixtureList(); f && moved < b2_linearSlop; f = f->GetNext())
            for (int child = 0; child < f->GetShape()->GetChildCount(); ++child)
                moved = std::max(moved, MotionBound(sweep, *f, child));
        if (moved < b2_linearSlop) continue;
        const bool movedBackAlready = std::find(movedBack.begin(), movedBack.end(), body) != movedBack.end();
        float first = 1.0f;
        b2Body* firstOther = nullptr;
        for (b2ContactEdge* e = body->GetContactList(); e; e = e->next) {
            b2Contact* c = e->contact;
            if (!c->IsEnabled() || c->IsTouching()) continue;
            b2Fixture* own = c->GetFixtureA();
            b2Fixture* other = c->GetFixtureB();
            int ownChild = c->GetChildIndexA();
            int otherChild = c->GetChildIndexB();
            // Box2D picks the order of a contact's fixtures, while the code below needs this
            // body's own as A.
            if (own->GetBody() != body) {
                std::swap(own, other);
                std::swap(ownChild, otherChild);
            }
            if (own->IsSensor() || other->IsSensor()) continue;
            // A continuous body swept already and left where the step put it met nothing, this pair
            // included. Each fixture's box covers its shape over the step (the step set it so), unless
            // the pass has moved its body back already.
            b2Body* otherBody = other->GetBody();
            const bool otherMovedBack = std::find(movedBack.begin(), movedBack.end(), otherBody) != movedBack.end();
            if (!otherMovedBack) {
                const auto* otherRb = reinterpret_cast<const Rigidbody2D*>(otherBody->GetUserData().pointer);
                if (otherRb && otherRb->sweptSerial_ == stepSerial_) continue;
                if (!movedBackAlready && !b2TestOverlap(own->GetAABB(ownChild), other->GetAABB(otherChild)))
                    continue;
            }
            // Their cores were at least `radii` apart at the start; reaching core in core takes that much
            // motion, passing through and ending `end` apart takes that plus `end`.
            const b2Sweep otherSweep = sweepOf(*otherBody);
            const float radii = own->GetShape()->m_radius + other->GetShape()->m_radius;
            const float reach = MotionBound(sweep, *own, ownChild) + MotionBound(otherSweep, *other, otherChild);
            // A circle of radius 0.5 and an edge of radius 0.01 give radii of 0.51: with less
            // joint motion than that, the cores cannot have met.
            if (reach < radii) continue;
            b2TOIInput in;
            in.proxyA.Set(own->GetShape(), ownChild);
            in.proxyB.Set(other->GetShape(), otherChild);
            in.sweepA = sweep;
            in.sweepB = otherSweep;
            // Impacts later than the best one so far are of no use, so the search stops there.
            in.tMax = first;
            const b2DistanceOutput end = CoreGap(in, 1.0f);
            // Cores ending 2 apart with radii of 0.51 need at least 2.51 of motion to have passed
            // through each other.
            if (end.distance > 0.0f && reach < radii + end.distance) continue;
            b2TOIOutput out;
            b2TimeOfImpact(&out, &in);
            // An impact at time 0 would undo the whole step, so it is not taken, nor is one no
            // earlier than the best so far.
            if (out.state != b2TOIOutput::e_touching || !(out.t > 0.0f) || out.t >= first) continue;
            if (end.distance > 0.0f && end.distance < radii) {
                const b2DistanceOutput impact = CoreGap(in, out.t);
                // Both gaps run from A to B. If they point the same way, B is still on the side
                // where it was met, and the solver can part the two; if they are opposed, the
                // bodies went through each other.
                if (b2Dot(impact.pointB - impact.pointA, end.pointB - end.pointA) > 0.0f) continue;  // same side
            }
            first = out.t;
            firstOther = otherBody;
        }
        if (first >= 1.0f) {
            // Tells bodies handled later that this one met nothing, so they can skip the pair.
            rb->sweptSerial_ = stepSerial_;
            continue;
        }
        // Both go back to the impact, as the two meet there; a kinematic or static body keeps its way.
        auto moveBack = [&](b2Body& b, const b2Sweep& way) {
            b2Transform at;
            way.GetTransform(&at, first);
            // GetTransform gives the body's origin, which is what SetTransform wants. The angle is
            // blended without wrapping: from 0 to 1 radian with an impact at 0.25 gives 0.25.
            b.SetTransform(at.p, way.a0 + first * (way.a - way.a0));
            if (std::find(movedBack.begin(), movedBack.end(), &b) == movedBack.end()) movedBack.push_back(&b);
        };
        // The other body's sweep is taken before it is moved, as sweepOf reads the current pose as
        // the end.
        if (firstOther->GetType() == b2_dynamicBody) moveBack(*firstOther, sweepOf(*firstOther));
        moveBack(*body, sweep);
    }
}

void Physics2DWorld::DispatchContacts() {
    // Kept apart from Step, so callbacks sent from here come after Box2D has unlocked the world
    // and may change it.
    contacts_->Dispatch();
}

std::size_t Physics2DWorld::touchingPairCount() const {
    return contacts_->pairCount();
}

bool Physics2DWorld::IsTouching(const Collider2D& a, const Collider2D& b) const {
    return contacts_->IsTouching(a, b);
}

bool Physics2DWorld::IsTouchingLayers(const Collider2D& c, int layerMask) const {
    return contacts_->IsTouchingLayers(c, layerMask);
}

// ---- queries ----

bool Physics2DWorld::Accepts(const Collider2D& c, int layerMask) const {
    return Registry::Accepts(c, layerMask, queriesHitTriggers);
}

std::vector<RaycastHit2D> Physics2DWorld::RaycastAll(Vector2 origin, Vector2 direction, float distance,
                                                     int layerMask) {
    std::vector<RaycastHit2D> out;
    const Vector2 dir = direction.Normalized();
    // Written as a negation so that a distance that is not a number also ends here.
    if (dir.SqrMagnitude() == 0.0f || !(distance > 0.0f)) return out;
    distance = std::min(distance, kMaxRayDistance);
    auto make = [](Collider2D* c, Vector2 point, Vector2 normal, float fraction, float length) {
        RaycastHit2D h;
        h.collider = c;
        h.rigidbody = c->attachedRigidbody();
        h.point = point;
        h.normal = normal;
        h.fraction = fraction;
        // The fraction is of the clipped length: 0.25 of a ray of 40 is a distance of 10.
        h.distance = fraction * length;
        return h;
    };
    // Box2D's ray does not report a circle or polygon it starts inside, so those are found by a
    // point query and put first, with distance 0 and a normal facing back along the ray.
    if (queriesStartInColliders) {
        for (Collider2D* c : OverlapPointAll(origin, layerMask))
            out.push_back(make(c, origin, -dir, 0.0f, distance));
    }
    RayCollector cb(true, [&](Collider2D& c) {
        return Accepts(c, layerMask) &&
               std::none_of(out.begin(), out.end(), [&](const RaycastHit2D& h) { return h.collider == &c; });
    });
    world_->RayCast(&cb, ToB2(origin), ToB2(origin + dir * distance));
    // Sorted first, so that the loop below keeps a collider's nearest hit: fixtures hit at 0.2 and
    // 0.5 give one entry, at 0.2.
    std::sort(cb.hits.begin(), cb.hits.end(),
              [](const auto& a, const auto& b) { return a.fraction < b.fraction; });
    for (const auto& h : cb.hits) {
        if (std::none_of(out.begin(), out.end(),
                         [&](const RaycastHit2D& o) { return o.collider == h.collider; })) {
            out.push_back(make(h.collider, h.point, h.normal, h.fraction, distance));
        }
    }
    return out;
}

RaycastHit2D Physics2DWorld::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    const Vector2 dir = direction.Normalized();
    if (dir.SqrMagnitude() == 0.0f || !(distance > 0.0f)) return {};
    distance = std::min(distance, kMaxRayDistance);
    if (queriesStartInColliders) {
        // A collider at the origin beats any hit farther on, so the ray is not cast at all.
        if (Collider2D* c = OverlapPoint(origin, layerMask)) {
            RaycastHit2D h;
            h.collider = c;
            h.rigidbody = c->attachedRigidbody();
            h.point = origin;
            h.normal = -dir;
            return h;
        }
    }
    RayCollector cb(false, [&](Collider2D& c) { return Accepts(c, layerMask); });
    world_->RayCast(&cb, ToB2(origin), ToB2(origin + dir * distance));
    // The collector clipped the ray at each hit, so the one entry left is the nearest.
    if (cb.hits.empty()) return {};
    const auto& best = cb.hits.front();
    RaycastHit2D h;
    h.collider = best.collider;
    h.rigidbody = best.collider->attachedRigidbody();
    h.point = best.point;
    h.normal = best.normal;
    h.fraction = best.fraction;
    h.distance = best.fraction * distance;
    return h;
}

std::vector<Collider2D*> Physics2DWorld::OverlapPointAll(Vector2 point, int layerMask) {
    const b2Vec2 p = ToB2(point);
    // The small box just picks candidates; TestPoint decides. Box2D's edges contain no point, so
    // colliders made of edges alone are not found here.
    QueryCollector cb([&](b2Fixture& f, Collider2D& c) { return Accepts(c, layerMask) && f.TestPoint(p); });
    b2AABB box;
    box.lowerBound = p - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = p + b2Vec2(1e-4f, 1e-4f);
    world_->QueryAABB(&cb, box);
    // The list is a member of the collector, so without the move it would be copied.
    return std::move(cb.found);
}

Collider2D* Physics2DWorld::OverlapPoint(Vector2 point, int layerMask) {
    auto all = OverlapPointAll(point, layerMask);
    // The first one Box2D's tree reported, which need not be the topmost or the nearest. The same
    // goes for OverlapBox and OverlapCircle.
    return all.empty() ? nullptr : all.front();
}

namespace {

// The shape comes in world coordinates already, hence the identity transform. Its box picks
// candidates, then the shapes themselves are tested.
std::vector<Collider2D*> OverlapShape(b2World& world, const b2Shape& shape,
                                      const std::function<bool(const Collider2D&)>& accept) {
    const b2Transform identity(b2Vec2_zero, b2Rot(0.0f));
    b2AABB box;
    shape.ComputeAABB(&box, identity, 0);
    QueryCollector cb([&](b2Fixture& f, Collider2D& c) {
        if (!accept(c)) return false;
        const b2Transform& xf = f.GetBody()->GetTransform();
        for (int i = 0; i < f.GetShape()->GetChildCount(); ++i) {
            if (b2TestOverlap(f.GetShape(), i, &shape, 0, xf, identity)) return true;
        }
        return false;
    });
    world.QueryAABB(&cb, box);
    return std::move(cb.found);
}

}  // namespace

std::vector<Collider2D*> Physics2DWorld::OverlapBoxAll(Vector2 center, Vector2 size, float angle,
                                                       int layerMask) {
    if (!(size.x > 0.0f) || !(size.y > 0.0f)) return {};
    b2PolygonShape box;
    // Box2D takes half sizes and radians: a size of 2 by 4 goes in as 1 and 2.
    box.SetAsBox(size.x * 0.5f, size.y * 0.5f, ToB2(center), angle * box2d::kDegToRad);
    // Takes off the skin Box2D gives polygons, so the query box is no larger than asked.
    box.m_radius = 0.0f;
    return OverlapShape(*world_, box, [&](const Collider2D& c) { return Accepts(c, layerMask); });
}

Collider2D* Physics2DWorld::OverlapBox(Vector2 center, Vector2 size, float angle, int layerMask) {
    auto all = OverlapBoxAll(center, size, angle, layerMask);
    return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2DWorld::OverlapCircleAll(Vector2 center, float radius, int layerMask) {
    // A radius of zero or less, or not a number, asks about the centre point alone.
    if (!(radius > 0.0f)) return OverlapPointAll(center, layerMask);
    b2CircleShape circle;
    circle.m_p = ToB2(center);
    circle.m_radius = radius;
    return OverlapShape(*world_, circle, [&](const Collider2D& c) { return Accepts(c, layerMask); });
}

Collider2D* Physics2DWorld::OverlapCircle(Vector2 center, float radius, int layerMask) {
    auto all = OverlapCircleAll(center, radius, layerMask);
    return all.empty() ? nullptr : all.front();
}

}  // namespace engine
