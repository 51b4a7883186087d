/*
 * Stores each pose relative to the parent and derives the world matrix, rotation and scale on
 * demand. Setters change the local values and mark the whole subtree dirty; getters recompute a
 * dirty transform, which first brings its ancestors up to date. World-space setters convert their
 * argument through the parent and then use the local setters. Sibling order lives in the parent's
 * children_, or in a list kept by World for roots.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine {

const LifeToken& Transform::lifeToken() const { return owner_.lifeToken(); }

// Visits the whole subtree even where it is already dirty, because a reader may have cleared
// hasChanged there in the meantime.
void Transform::MarkDirty() {
    hasChanged = true;
    dirty_ = true;
    for (Transform* c : children_) c->MarkDirty();
}

void Transform::Recompute() const {
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    if (parent_) {
        world_ = parent_->localToWorldMatrix() * local;
        worldRotation_ = parent_->rotation() * localRotation_;
        // A product per axis that ignores rotation: parent (2, 2, 2) and local (1, 3, 1) give (2,
        // 6, 2). Under a rotated parent with uneven scale it only approximates the matrix.
        lossyScale_ = Vector3::Scale(parent_->lossyScale(), localScale_);
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
        lossyScale_ = localScale_;
    }
    dirty_ = false;
}

// The reference is to the cache: after a later change it shows old values until some getter
// recomputes them.
const Matrix4x4& Transform::localToWorldMatrix() const {
    if (dirty_) Recompute();
    return world_;
}

void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    MarkDirty();
}

void Transform::SetLocalRotation(Quaternion q) {
    localRotation_ = q.Normalized();
    MarkDirty();
}

void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    MarkDirty();
}

Vector3 Transform::position() const {
    const Matrix4x4& m = localToWorldMatrix();
    return {m.at(0, 3), m.at(1, 3), m.at(2, 3)};
}

void Transform::SetPosition(Vector3 p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

Quaternion Transform::rotation() const {
    if (dirty_) Recompute();
    return worldRotation_;
}

void Transform::SetRotation(Quaternion q) {
    // World rotation is parent * local, so the parent's inverse goes on the left.
    SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float deg) {
    const Quaternion turn = Quaternion::AngleAxis(deg, axis);
    // Moving first is harmless to the next line, as SetPosition leaves the rotation alone. Turning
    // (1, 0, 0) by 180 degrees about the y axis through the origin gives (-1, 0, 0).
    SetPosition(point + turn * (position() - point));
    SetRotation(turn * rotation());
}

Vector3 Transform::lossyScale() const {
    if (dirty_) Recompute();
    return lossyScale_;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

// A transform counts as its own child here; SetParent relies on that to refuse parenting to
// itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &ancestor) return true;
    }
    return false;
}

int Transform::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : owner_.world().RootsOf(owner_);
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : owner_.world().MutableRootsOf(owner_);
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    // The index applies to the list without this transform: moving A to 1 in [A, B, C] leaves [B,
    // C] and then gives [B, A, C].
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

// The huge index is clamped to the end of the list.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// An empty path yields this transform. Only the first child matching each part is followed, so
// "A/B" fails if the first A has no B, even when a second A has one.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_) {
            if (c->owner_.name() == part) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<Transform*>(cur);
}

Transform* Transform::FindDescendant(std::string_view name) const {
    for (Transform* c : children_) {
        // Tests a child before its subtree, and that subtree before the next sibling, so a deep
        // match under an earlier child wins over a later direct child.
        if (c->owner_.name() == name) return c;
        if (Transform* found = c->FindDescendant(name)) return found;
    }
    return nullptr;
}

// Only unlinks the two sides; the dirty flag and World's list of roots are left to the caller.
void Transform::DetachFromParent() {
    if (!parent_) return;
    std::erase(parent_->children_, this);
    parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(*this)) return;  // would make a cycle
    // The world pose must be read before Reparent, while the old parent still defines it.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    owner_.world().Reparent(owner_, newParent);
    if (worldPositionStays) {
        if (parent_) {
            localPosition_ = parent_->InverseTransformPoint(wp);
            localRotation_ = (Quaternion::Inverse(parent_->rotation()) * wr).Normalized();
            Vector3 ps = parent_->lossyScale();
            // World scale 6 under a parent scale of 2 gives local 3; a parent axis of 0 keeps the
            // world value to avoid dividing by zero.
            localScale_ = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                           ps.z != 0 ? ws.z / ps.z : ws.z};
        } else {
            localPosition_ = wp;
            localRotation_ = wr;
            localScale_ = ws;
        }
    }
    // Needed in both modes: the local values are written without the setters, and if they are
    // kept, the world pose changes with the parent.
    MarkDirty();
}

}  // namespace engine
