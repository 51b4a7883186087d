/*
 * Turns collider outlines into body-frame polygons, circles and edges. Input points first pass
 * through toBody_, so sizes and weld distances are judged in body units. A polygon is cleaned,
 * turned counter-clockwise, then stored whole or cut into triangles, and both routes end in
 * AddConvex, which has the last word on what is kept. Results only accumulate, and the bool
 * returned by an Add call tells whether it stored something.
 */
#include "engine/physics/ShapeBuilder2D.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kMinRadius = 1e-4f;

// Twice the signed area of triangle o, a, b: positive when b lies left of the line from o to a.
// For (0,0), (1,0), (0,1) it gives 1. The corner, ear and straightness tests below all rely on
// this sign or size.
float Cross(Vector2 o, Vector2 a, Vector2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Drops repeated points (the closing one too) and points on a straight line between their neighbours.
std::vector<Vector2> Clean(std::vector<Vector2> pts, float weld) {
    const float weld2 = weld * weld;
    bool changed = true;
    // One point is erased per pass and the scan restarts, because a removal gives both neighbours
    // a new neighbour to be tested against. Each pass that continues shrinks the list, so the loop
    // ends. It can leave two points, which callers must check for.
    while (changed && pts.size() >= 3) {
        changed = false;
        for (std::size_t i = 0; i < pts.size() && pts.size() >= 3; ++i) {
            const Vector2 prev = pts[(i + pts.size() - 1) % pts.size()];
            const Vector2 cur = pts[i];
            const Vector2 next = pts[(i + 1) % pts.size()];
            const float len = (next - prev).Magnitude();
            const bool repeated = (cur - prev).SqrMagnitude() <= weld2;
            // Distance of cur from the line prev-next.
            const bool straight = len > 0 && std::fabs(Cross(prev, next, cur)) / len <= weld * 0.1f;
            if (repeated || straight) {
                pts.erase(pts.begin() + static_cast<std::ptrdiff_t>(i));
                changed = true;
                break;
            }
        }
    }
    return pts;
}

}  // namespace

// Shoelace sum: positive for counter-clockwise, negative for clockwise, 0 for an empty span. The
// unit square (0,0), (1,0), (1,1), (0,1) sums to 2 and returns 1.
float ShapeBuilder2D::SignedArea(std::span<const Vector2> p) {
    float area = 0.0f;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vector2 a = p[i], b = p[(i + 1) % p.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return area * 0.5f;
}

bool ShapeBuilder2D::IsConvex(std::span<const Vector2> p) {
    if (p.size() < 3) return false;
    for (std::size_t i = 0; i < p.size(); ++i) {
        // A straight corner counts as a failure too, so points must be cleaned and
        // counter-clockwise before this test.
        if (Cross(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]) <= 0.0f) return false;
    }
    return true;
}

std::vector<std::array<int, 3>> ShapeBuilder2D::Triangulate(std::span<const Vector2> p) {
    std::vector<std::array<int, 3>> tris;
    std::vector<int> idx(p.size());
    for (std::size_t i = 0; i < p.size(); ++i) idx[i] = static_cast<int>(i);
    auto at = [&](int i) { return p[static_cast<std::size_t>(i)]; };
    // Points on the border count as inside, so a vertex touching a candidate ear blocks it.
    auto inside = [](Vector2 q, Vector2 a, Vector2 b, Vector2 c) {
        return Cross(a, b, q) >= 0.0f && Cross(b, c, q) >= 0.0f && Cross(c, a, q) >= 0.0f;
    };
    std::size_t guard = 0;
    // Each round clips one ear, so a simple polygon of n points gives n - 2 triangles: six points
    // take three rounds plus the final triple.
    while (idx.size() > 3 && guard++ < p.size() * p.size()) {
        bool clipped = false;
        for (std::size_t i = 0; i < idx.size(); ++i) {
            const int ia = idx[(i + idx.size() - 1) % idx.size()], ib = idx[i],
                      ic = idx[(i + 1) % idx.size()];
            const Vector2 a = at(ia), b = at(ib), c = at(ic);
            if (Cross(a, b, c) <= 0.0f) continue;  // reflex corner
            bool empty = true;
            for (int j : idx) {
                if (j == ia || j == ib || j == ic) continue;
                if (inside(at(j), a, b, c)) {
                    empty = false;
                    break;
                }
            }
            if (!empty) continue;
            tris.push_back({ia, ib, ic});
            idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        if (!clipped) break;  // not a simple polygon: keep what was found
    }
    // The remaining triple is not checked for orientation here; AddConvex drops it if its area is
    // not positive.
    if (idx.size() == 3) tris.push_back({idx[0], idx[1], idx[2]});
    return tris;
}

// Takes points already in the body frame. Convexity is the caller's duty; only count, edge length,
// area and thickness are tested here.
bool ShapeBuilder2D::AddConvex(std::span<const Vector2> ccw) {
    if (ccw.size() < 3 || ccw.size() > static_cast<std::size_t>(kMaxPolygonVertices)) return false;
    // Every corner must stand clear of the opposite edges: thin slivers upset the solver.
    float maxEdge = 0.0f;
    for (std::size_t i = 0; i < ccw.size(); ++i) {
        float e = (ccw[(i + 1) % ccw.size()] - ccw[i]).Magnitude();
        if (e <= kWeldDistance) return false;
        maxEdge = std::max(maxEdge, e);
    }
    const float area = SignedArea(ccw);
    // For a triangle, 2 * area / maxEdge is its height over the longest side. With base 1 and
    // height 0.004 that is 0.004, below the weld distance, so it is dropped. The edge loop has
    // already ensured maxEdge is above zero.
    if (area <= 0.0f || 2.0f * area / maxEdge <= kWeldDistance) return false;
    Polygon poly;
    poly.count = static_cast<int>(ccw.size());
    std::copy(ccw.begin(), ccw.end(), poly.points.begin());
    polygons_.push_back(poly);
    return true;
}

bool ShapeBuilder2D::AddPolygon(std::span<const Vector2> localPoints) {
    std::vector<Vector2> pts;
    pts.reserve(localPoints.size());
    for (Vector2 p : localPoints) pts.push_back(toBody_.Apply(p));
    pts = Clean(std::move(pts), kWeldDistance);
    if (pts.size() < 3) return false;
    // A mirroring toBody_ flips the winding, so orientation is settled after the transform,
    // whatever order the caller used.
    if (SignedArea(pts) < 0.0f) std::reverse(pts.begin(), pts.end());
    if (pts.size() <= static_cast<std::size_t>(kMaxPolygonVertices) && IsConvex(pts)) return AddConvex(pts);
    bool any = false;
    for (const auto& t : Triangulate(pts)) {
        const std::array<Vector2, 3> tri{pts[static_cast<std::size_t>(t[0])],
                                         pts[static_cast<std::size_t>(t[1])],
                                         pts[static_cast<std::size_t>(t[2])]};
        // AddConvex stands on the left so that it runs for each triangle; the other way round, ||
        // would skip it after the first success.
        any = AddConvex(tri) || any;
    }
    return any;
}

bool ShapeBuilder2D::AddCircle(Vector2 localCenter, float localRadius) {
    const float r = std::fabs(localRadius) * toBody_.RadiusScale();
    // Written as a negated comparison so that a NaN radius is refused as well.
    if (!(r > kMinRadius)) return false;
    circles_.push_back({toBody_.Apply(localCenter), r});
    return true;
}

bool ShapeBuilder2D::AddEdgeChain(std::span<const Vector2> localPoints, float radius) {
    std::vector<Vector2> pts;
    for (Vector2 p : localPoints) {
        Vector2 q = toBody_.Apply(p);
        // Compares with the last kept point, not the last input point. With an identity map, x =
        // 0, 0.003, 0.006 keeps 0 and 0.006, so tiny steps still add up to a segment.
        if (!pts.empty() && (q - pts.back()).SqrMagnitude() <= kWeldDistance * kWeldDistance) continue;
        pts.push_back(q);
    }
    if (pts.size() < 2) return false;
    const float r = std::max(0.0f, radius) * toBody_.RadiusScale();
    // n points give n - 1 segments; the last point is not joined to the first.
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) edges_.push_back({pts[i], pts[i + 1], r});
    return true;
}

}  // namespace engine
