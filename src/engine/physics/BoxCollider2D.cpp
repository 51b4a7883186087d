/*
 * Describes a rectangle as one polygon in the collider's local space, leaving the mapping into the
 * body's frame to the builder; setting the size rebuilds it.
 */
#include "engine/physics/BoxCollider2D.h"

#include <array>

#include "engine/core/TypeBuilder.h"
#include "engine/physics/ShapeBuilder2D.h"

namespace engine {

RV_REGISTER_TYPE(BoxCollider2D)

void BoxCollider2D::Describe(TypeBuilder<BoxCollider2D>& b) {
    b.Field("size", &BoxCollider2D::size_);
}

void BoxCollider2D::SetSize(Vector2 size) {
    size_ = size;
    ShapeChanged();
}

void BoxCollider2D::BuildShapes(ShapeBuilder2D& out) const {
    // Offset (1, 0) and size (2, 4) give (0, -2), (2, -2), (2, 2), (0, 2): counter-clockwise.
    const float hx = size_.x * 0.5f, hy = size_.y * 0.5f;
    const std::array<Vector2, 4> corners{offset_ + Vector2{-hx, -hy}, offset_ + Vector2{hx, -hy},
                                         offset_ + Vector2{hx, hy}, offset_ + Vector2{-hx, hy}};
    out.AddPolygon(corners);
}

}  // namespace engine
