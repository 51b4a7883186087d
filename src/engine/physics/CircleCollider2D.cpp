/*
 * Describes a circle in the collider's local space, with the radius unscaled because the builder
 * does the mapping into the body's frame; setting the radius rebuilds it.
 */
#include "engine/physics/CircleCollider2D.h"

#include "engine/core/TypeBuilder.h"
#include "engine/physics/ShapeBuilder2D.h"

namespace engine {

RV_REGISTER_TYPE(CircleCollider2D)

void CircleCollider2D::Describe(TypeBuilder<CircleCollider2D>& b) {
    b.Field("radius", &CircleCollider2D::radius_);
}

void CircleCollider2D::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void CircleCollider2D::BuildShapes(ShapeBuilder2D& out) const {
    out.AddCircle(offset_, radius_);
}

}  // namespace engine
