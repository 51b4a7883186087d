/*
 * Holds a polygon's corners and hands them, moved by the offset, to the shape builder; new corners
 * go through SetPoints, which announces the change.
 */
#include "engine/physics/PolygonCollider2D.h"

#include <cmath>

#include "engine/core/TypeBuilder.h"
#include "engine/physics/ShapeBuilder2D.h"

namespace engine {

RV_REGISTER_TYPE(PolygonCollider2D)

void PolygonCollider2D::Describe(TypeBuilder<PolygonCollider2D>& b) {
    b.Field("points", &PolygonCollider2D::points_);
}

void PolygonCollider2D::SetPoints(std::vector<Vector2> points) {
    points_ = std::move(points);
    ShapeChanged();
}

// `scale` is the full width and height of the ellipse the corners lie on: 4 sides at scale 1 start
// at (0.5, 0), then (0, 0.5). Fewer than 3 sides become 3.
void PolygonCollider2D::CreatePrimitive(int sides, Vector2 scale) {
    if (sides < 3) sides = 3;
    std::vector<Vector2> pts;
    pts.reserve(static_cast<std::size_t>(sides));
    for (int i = 0; i < sides; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(sides);
        pts.push_back({std::cos(a) * 0.5f * scale.x, std::sin(a) * 0.5f * scale.y});
    }
    SetPoints(std::move(pts));
}

void PolygonCollider2D::BuildShapes(ShapeBuilder2D& out) const {
    std::vector<Vector2> pts;
    pts.reserve(points_.size());
    for (Vector2 p : points_) pts.push_back(p + offset_);
    out.AddPolygon(pts);
}

}  // namespace engine
