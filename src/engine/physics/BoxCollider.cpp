/*
 * Turns a size, a center and a scale into a Bullet box shape, and has the world rebuild it
 * whenever the size is set.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

#include "engine/core/TypeBuilder.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/BulletShape.h"

namespace engine {

RV_REGISTER_TYPE(BoxCollider)

void BoxCollider::Describe(TypeBuilder<BoxCollider>& b) {
    b.Field("size", &BoxCollider::size_);
}

void BoxCollider::SetSize(Vector3 size) {
    size_ = size;
    ShapeChanged();
}

std::unique_ptr<BulletShape> BoxCollider::BuildShape(Vector3 scale) const {
    // Absolute values let a mirrored scale work: size 2 at scale -3 gives a half extent of 3.
    const Vector3 half{std::fabs(size_.x * scale.x) * 0.5f, std::fabs(size_.y * scale.y) * 0.5f,
                       std::fabs(size_.z * scale.z) * 0.5f};
    // Negated tests turn away NaN as well as zero, so a flat box has no shape.
    if (!(half.x > 0.0f) || !(half.y > 0.0f) || !(half.z > 0.0f)) return nullptr;
    auto s = std::make_unique<BulletShape>();
    auto box = std::make_unique<btBoxShape>(bullet::ToBt(half));
    // Keep the margin inside thin boxes.
    box->setMargin(std::min(0.04f, std::min({half.x, half.y, half.z}) * 0.5f));
    s->shape = std::move(box);
    s->offset = bullet::ToBt(Vector3::Scale(center_, scale));
    return s;
}

}  // namespace engine
