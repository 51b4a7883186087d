/*
 * Keeps an open line and its radius, and gives the line to the shape builder as one edge chain.
 */
#include "engine/physics/EdgeCollider2D.h"

#include "engine/core/TypeBuilder.h"
#include "engine/physics/ShapeBuilder2D.h"

namespace engine {

RV_REGISTER_TYPE(EdgeCollider2D)

void EdgeCollider2D::Describe(TypeBuilder<EdgeCollider2D>& b) {
    b.Field("points", &EdgeCollider2D::points_).Field("edgeRadius", &EdgeCollider2D::edgeRadius_);
}

void EdgeCollider2D::SetPoints(std::vector<Vector2> points) {
    points_ = std::move(points);
    ShapeChanged();
}

void EdgeCollider2D::SetEdgeRadius(float radius) {
    // A negative radius is stored as 0.
    edgeRadius_ = radius < 0.0f ? 0.0f : radius;
    ShapeChanged();
}

void EdgeCollider2D::BuildShapes(ShapeBuilder2D& out) const {
    std::vector<Vector2> pts;
    pts.reserve(points_.size());
    // The offset is added to a copy, so points_ stays as it was set.
    for (Vector2 p : points_) pts.push_back(p + offset_);
    out.AddEdgeChain(pts, edgeRadius_);
}

}  // namespace engine
