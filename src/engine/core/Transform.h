#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Object;

// Position, rotation and scale of an object, local to its parent; the hierarchy of objects.
class Transform {
public:
    explicit Transform(Object& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Object& gameObject() const { return owner_; }
    const LifeToken& lifeToken() const;

    // Local space.
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p);
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q);
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 deg) { SetLocalRotation(Quaternion::Euler(deg)); }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s);

    // World space.
    Vector3 position() const;
    void SetPosition(Vector3 p);
    Quaternion rotation() const;
    void SetRotation(Quaternion q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 deg) { SetRotation(Quaternion::Euler(deg)); }
    Vector3 lossyScale() const;
    const Matrix4x4& localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().Inverse(); }

    Vector3 TransformPoint(Vector3 p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
    Vector3 InverseTransformPoint(Vector3 p) const { return worldToLocalMatrix().MultiplyPoint3x4(p); }
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }
    void Translate(Vector3 delta) { SetPosition(position() + delta); }
    // Rotates by Euler degrees in local space.
    void Rotate(Vector3 deg) { SetLocalRotation(localRotation_ * Quaternion::Euler(deg)); }
    /// Turns the pose about the world axis `axis` through the world point `point` by `deg` degrees:
    /// the position goes round the point and the rotation turns with it.
    void RotateAround(Vector3 point, Vector3 axis, float deg);
    Vector3 right() const { return rotation() * Vector3::Right(); }
    Vector3 up() const { return rotation() * Vector3::Up(); }
    /// Sets the world rotation to the shortest turn from the world's up onto `direction`, so that
    /// SetUp(Vector3::Up()) leaves the object unturned in the world.
    void SetUp(Vector3 direction) { SetRotation(Quaternion::FromToRotation(Vector3::Up(), direction)); }
    Vector3 forward() const { return rotation() * Vector3::Forward(); }

    // Hierarchy.
    Transform* parent() const { return parent_; }
    // Re-parents; with worldPositionStays the world pose is kept, else the local values are.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform& root();
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform& ancestor) const;
    // A descendant by a path of names separated by '/', inactive ones included.
    Transform* Find(std::string_view path) const;
    // The first descendant of that name at any depth (depth first, in child order), inactive ones included.
    Transform* FindDescendant(std::string_view name) const;

    // Set whenever this transform or an ancestor moves; cleared by whoever reads it.
    bool hasChanged = false;

private:
    friend class World;
    void MarkDirty();
    void Recompute() const;
    void DetachFromParent();

    Object& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};
    mutable bool dirty_ = true;
    mutable Matrix4x4 world_;
    mutable Quaternion worldRotation_{};
    mutable Vector3 lossyScale_{1, 1, 1};
};

}  // namespace engine
