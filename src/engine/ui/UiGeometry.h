#pragma once

#include <optional>
#include <span>
#include <vector>

#include "engine/math/Affine2D.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/render/FillRule.h"
#include "engine/render/RectInt.h"

namespace engine {

// Plane geometry for laying out and drawing UI: affine maps and convex polygons with texture
// coordinates.
class UiGeometry {
public:
    struct Vertex {
        Vector2 position;
        Vector2 uv;
    };
    using Polygon = std::vector<Vertex>;

    // The x/y part of a 3D affine matrix.
    static Affine2D ToAffine(const Matrix4x4& m);
    // Nothing when the map is singular (a zero scale).
    static std::optional<Affine2D> Inverse(const Affine2D& m);
    // Bounding box of a rectangle's corners after the map.
    static Rect Bounds(const Affine2D& m, Rect r);
    // The whole pixels a rectangle of target pixels covers (pixel centres inside it).
    static RectInt PixelsOf(Rect r);

    // The rectangle as a polygon, corners bottom-left, bottom-right, top-right, top-left, each with
    // its place in `uv`.
    static Polygon Quad(Rect r, Rect uv);
    // The part of a convex polygon on the side of the line through `point` that `normal` points to;
    // texture coordinates are interpolated.
    static Polygon Clip(const Polygon& poly, Vector2 point, Vector2 normal);
    // The part of a convex polygon inside the angular sector from `centre`, starting at `startDeg`
    // (0 is +x, counter-clockwise) and sweeping `sweepDeg` (negative: clockwise), |sweep| <= 360.
    // Sectors wider than 180 degrees come back as two polygons.
    static std::vector<Polygon> Sector(const Polygon& poly, Vector2 centre, float startDeg, float sweepDeg);

    /// The winding number of closed contours around a point: counter-clockwise turns +1, clockwise -1.
    static int Winding(std::span<const std::vector<Vector2>> contours, Vector2 point);
    /// Whether closed contours filled by `rule` cover a point.
    static bool Contains(std::span<const std::vector<Vector2>> contours, Vector2 point, FillRule rule);
};

}  // namespace engine
