#pragma once

#include <array>
#include <span>
#include <vector>

#include "engine/math/Affine2D.h"
#include "engine/math/Vector2.h"

namespace engine {

// Collects a collider's shapes in its body's frame: points given in the collider's local space go
// through `toBody`; shapes too small for the solver are dropped, concave or large polygons split into
// triangles.
class ShapeBuilder2D {
public:
    static constexpr int kMaxPolygonVertices = 8;
    // Points closer than this are one point, and shapes thinner than it are dropped.
    static constexpr float kWeldDistance = 0.005f;

    struct Polygon {
        std::array<Vector2, kMaxPolygonVertices> points{};
        int count = 0;
    };
    struct Circle {
        Vector2 center;
        float radius = 0.0f;
    };
    struct Edge {
        Vector2 a, b;
        float radius = 0.0f;
    };

    explicit ShapeBuilder2D(const Affine2D& toBody) : toBody_(toBody) {}

    // A simple polygon, either winding. False when nothing usable was left.
    bool AddPolygon(std::span<const Vector2> localPoints);
    bool AddCircle(Vector2 localCenter, float localRadius);
    // An open line of two-sided segments; `radius` rounds them.
    bool AddEdgeChain(std::span<const Vector2> localPoints, float radius);

    const std::vector<Polygon>& polygons() const { return polygons_; }
    const std::vector<Circle>& circles() const { return circles_; }
    const std::vector<Edge>& edges() const { return edges_; }
    std::size_t size() const { return polygons_.size() + circles_.size() + edges_.size(); }

    // Ear clipping of a simple polygon given counter-clockwise; triangles as index triples.
    static std::vector<std::array<int, 3>> Triangulate(std::span<const Vector2> ccw);
    static float SignedArea(std::span<const Vector2> points);
    static bool IsConvex(std::span<const Vector2> ccw);

private:
    bool AddConvex(std::span<const Vector2> ccw);
    Affine2D toBody_;
    std::vector<Polygon> polygons_;
    std::vector<Circle> circles_;
    std::vector<Edge> edges_;
};

}  // namespace engine
