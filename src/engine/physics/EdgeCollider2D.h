#pragma once

#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

// An open line through `points` (at least two), collided from both sides, rounded by `edgeRadius`.
// Serialized: "points", "edgeRadius" (and the Collider2D fields).
class EdgeCollider2D : public Collider2D {
    RV_COMPONENT(EdgeCollider2D, Collider2D)
public:
    const std::vector<Vector2>& points() const { return points_; }
    void SetPoints(std::vector<Vector2> points);
    float edgeRadius() const { return edgeRadius_; }
    void SetEdgeRadius(float radius);
    int edgeCount() const { return points_.size() < 2 ? 0 : static_cast<int>(points_.size()) - 1; }

protected:
    void BuildShapes(ShapeBuilder2D& out) const override;

private:
    std::vector<Vector2> points_{{-0.5f, 0.0f}, {0.5f, 0.0f}};
    float edgeRadius_ = 0.0f;
};

}  // namespace engine
