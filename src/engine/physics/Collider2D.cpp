/*
 * Ties a 2D shape component to the physics world and answers questions about its place and
 * contacts. Enabling adds it to the world and disabling or destroying removes it. Changes of
 * trigger state, offset or density go through a rebuild, while friction and bounciness are written
 * straight into the live fixtures. Queries read those fixtures or ask the world, and give an empty
 * or false answer when the collider has none.
 */
#include "engine/physics/Collider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/physics/Box2DMath.h"
#include "engine/physics/Physics2DWorld.h"
#include "engine/physics/PhysicsModule.h"

namespace engine {

RV_REGISTER_TYPE(Collider2D)

void Collider2D::Describe(TypeBuilder<Collider2D>& b) {
    b.Field("isTrigger", &Collider2D::isTrigger_)
        .Field("offset", &Collider2D::offset_)
        .Field("density", &Collider2D::density_)
        .Field("friction", &Collider2D::friction_)
        .Field("bounciness", &Collider2D::bounciness_);
}

Collider2D::Collider2D() = default;

Collider2D::~Collider2D() {
    if (world_) world_->RemoveCollider(*this, false);
}

void Collider2D::OnEnable() {
    PhysicsModule::Of(gameObject().world().engine()).world2D().AddCollider(*this);
}

void Collider2D::OnDisable() {
    if (world_) world_->RemoveCollider(*this, true);
}

void Collider2D::OnDestroy() {
    if (world_) world_->RemoveCollider(*this, true);
}

void Collider2D::ShapeChanged() {
    if (world_) world_->RebuildCollider(*this);
}

void Collider2D::SetIsTrigger(bool on) {
    if (isTrigger_ == on) return;
    isTrigger_ = on;
    ShapeChanged();
}

void Collider2D::SetOffset(Vector2 offset) {
    offset_ = offset;
    ShapeChanged();
}

void Collider2D::SetDensity(float density) {
    density_ = std::max(density, 0.0f);
    ShapeChanged();
}

namespace {

// Contacts mix their two fixtures' friction and bounciness when they begin: mix them again.
void RemixContacts(b2Body* body, const Collider2D* c) {
    if (!body) return;
    for (b2ContactEdge* e = body->GetContactList(); e; e = e->next) {
        b2Contact* k = e->contact;
        const auto self = reinterpret_cast<std::uintptr_t>(c);
        if (k->GetFixtureA()->GetUserData().pointer != self &&
            k->GetFixtureB()->GetUserData().pointer != self)
            continue;
        k->ResetFriction();
        k->ResetRestitution();
    }
}

}  // namespace

void Collider2D::SetFriction(float friction) {
    friction_ = std::max(friction, 0.0f);
    // No rebuild is needed, but Box2D applies a fixture's new friction only to later contacts,
    // hence the remix of those already there.
    for (b2Fixture* f : fixtures_) f->SetFriction(friction_);
    RemixContacts(body_, this);
}

void Collider2D::SetBounciness(float bounciness) {
    bounciness_ = std::clamp(bounciness, 0.0f, 1.0f);
    for (b2Fixture* f : fixtures_) f->SetRestitution(bounciness_);
    RemixContacts(body_, this);
}

Rect Collider2D::bounds() const {
    if (fixtures_.empty()) return {};
    // Inverted start values, so the first child box replaces all four.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const b2Fixture* f : fixtures_) {
        const b2Shape* s = f->GetShape();
        for (int i = 0; i < s->GetChildCount(); ++i) {
            b2AABB box;
            // A shape may have several children, each with its own box, and the result is the
            // union of them all.
            s->ComputeAABB(&box, body_->GetTransform(), i);
            if (s->GetType() == b2Shape::e_polygon) {
                // Without the solver's skin around polygons.
                const b2Vec2 skin(s->m_radius, s->m_radius);
                // Only polygons are shrunk: a circle's m_radius is its real size and has to stay.
                box.lowerBound += skin;
                box.upperBound -= skin;
            }
            x0 = std::min(x0, box.lowerBound.x);
            y0 = std::min(y0, box.lowerBound.y);
            x1 = std::max(x1, box.upperBound.x);
            y1 = std::max(y1, box.upperBound.y);
        }
    }
    // Corners become position and size: x from 1 to 4 gives x 1 and width 3.
    return {x0, y0, x1 - x0, y1 - y0};
}

bool Collider2D::OverlapPoint(Vector2 worldPoint) const {
    return std::any_of(fixtures_.begin(), fixtures_.end(),
                       [&](const b2Fixture* f) { return f->TestPoint(box2d::ToB2(worldPoint)); });
}

// The tracker behind the world knows only its own pairs, so both colliders must be in the same
// one.
bool Collider2D::IsTouching(const Collider2D& other) const {
    return world_ && other.world_ == world_ && world_->IsTouching(*this, other);
}

bool Collider2D::IsTouchingLayers(int layerMask) const {
    return world_ && world_->IsTouchingLayers(*this, layerMask);
}

}  // namespace engine
