#pragma once

#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

// A simple polygon (either winding, convex or not) through `points`, moved by `offset`. Concave
// polygons and those of more than eight corners are split into triangles.
// Serialized: "points" (and the Collider2D fields).
class PolygonCollider2D : public Collider2D {
    RV_COMPONENT(PolygonCollider2D, Collider2D)
public:
    const std::vector<Vector2>& points() const { return points_; }
    void SetPoints(std::vector<Vector2> points);
    // A regular polygon of `sides` corners on a circle of `radius`.
    void CreatePrimitive(int sides, Vector2 scale = {1.0f, 1.0f});

protected:
    void BuildShapes(ShapeBuilder2D& out) const override;

private:
    std::vector<Vector2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

}  // namespace engine
