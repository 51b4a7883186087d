/*
 * Builds a Bullet sphere from a serialized radius, applying the object's scale at build time.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/TypeBuilder.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/BulletShape.h"

namespace engine {

RV_REGISTER_TYPE(SphereCollider)

void SphereCollider::Describe(TypeBuilder<SphereCollider>& b) {
    b.Field("radius", &SphereCollider::radius_);
}

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

std::unique_ptr<BulletShape> SphereCollider::BuildShape(Vector3 scale) const {
    // The largest axis wins and signs are ignored: radius 0.5 with scale (1, 2, -3) gives 1.5. The
    // centre offset below is scaled per axis instead.
    const float r =
        std::fabs(radius_) * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    if (!(r > 0.0f)) return nullptr;
    auto s = std::make_unique<BulletShape>();
    s->shape = std::make_unique<btSphereShape>(r);
    s->offset = bullet::ToBt(Vector3::Scale(center_, scale));
    return s;
}

}  // namespace engine
