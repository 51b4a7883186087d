/*
 * Turns a polyline into a triangle ribbon with optional round caps and corners. It first drops
 * repeated points, then computes length fractions and segment directions, then emits the vertices
 * of each point while recording which ones its neighbouring segments attach to, and finally joins
 * those records with two triangles per segment. Geometry is worked out in x and y, and z is only
 * carried along. Results are appended, so the output lists may already hold other lines.
 */
#include "engine/render/LineGeometry.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;
// Longest allowed miter, in half widths. It is reached when the line turns by about 151 degrees.
constexpr float kMiterLimit = 4.0f;

// A quarter turn counter-clockwise, so for a direction of travel this points to the left side.
Vector2 Perp(Vector2 d) {
    return {-d.y, d.x};
}
float Cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}
Vector2 Rotate(Vector2 v, float a) {
    const float c = std::cos(a), s = std::sin(a);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

class Builder {
public:
    Builder(std::vector<LineGeometry::Vertex>& v, std::vector<std::uint32_t>& i) : v_(v), i_(i) {}

    std::uint32_t Add(Vector2 p, float z, float along, float side) {
        // `side` is 1 on the left edge, 0 on the right edge and 0.5 at a cap's centre.
        v_.push_back({{p.x, p.y, z}, along, side});
        return static_cast<std::uint32_t>(v_.size() - 1);
    }
    void Tri(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        i_.push_back(a);
        i_.push_back(b);
        i_.push_back(c);
    }
    // A fan around `centre` from direction `from` turning by `sweep` radians, ending on `last`.
    void Fan(std::uint32_t centre, Vector2 c, float z, float along, float radius, Vector2 from, float sweep,
             int steps, std::uint32_t first, std::uint32_t last, float sideFirst, float sideLast) {
        std::uint32_t prev = first;
        for (int k = 1; k <= steps; ++k) {
            // Dividing by steps + 1 leaves both ends to the existing vertices. A half turn with 3
            // steps adds points at 45, 90 and 135 degrees, and 0 steps gives a single triangle.
            const float t = static_cast<float>(k) / static_cast<float>(steps + 1);
            const Vector2 dir = Rotate(from, sweep * t);
            const std::uint32_t cur = Add(c + dir * radius, z, along, sideFirst + (sideLast - sideFirst) * t);
            Tri(centre, prev, cur);
            prev = cur;
        }
        Tri(centre, prev, last);
    }

private:
    std::vector<LineGeometry::Vertex>& v_;
    std::vector<std::uint32_t>& i_;
};

// The vertices where the incoming segment ends and where the outgoing one starts. They differ only
// on the outer side of a bevelled or rounded corner.
struct Section {
    std::uint32_t inLeft, inRight, outLeft, outRight;
};

}  // namespace

void LineGeometry::Build(const std::vector<Vector3>& input, const Options& o, std::vector<Vertex>& vertices,
                         std::vector<std::uint32_t>& indices) {
    std::vector<Vector3> pts;
    pts.reserve(input.size());
    for (const Vector3& p : input) {
        // Points closer than about 1e-6 in x and y are dropped, even if z differs, since a segment
        // of no length has no direction.
        if (pts.empty() || (p.xy() - pts.back().xy()).SqrMagnitude() > 1e-12f) pts.push_back(p);
    }
    // A loop whose last point repeats its first would otherwise end in a zero-length segment.
    if (o.loop && pts.size() > 2 && (pts.front().xy() - pts.back().xy()).SqrMagnitude() <= 1e-12f)
        pts.pop_back();
    const std::size_t n = pts.size();
    if (n < 2) return;
    // Two points cannot enclose anything, so such a loop is drawn as an open line.
    const bool loop = o.loop && n > 2;
    const std::size_t segments = loop ? n : n - 1;

    // Length fractions at the points.
    std::vector<float> along(n + 1, 0.0f);
    // Entry s + 1 is the distance at the end of segment s. Points (0,0), (3,0), (3,1) give 0, 3,
    // 4, then 0, 0.75, 1 after the division.
    for (std::size_t s = 0; s < segments; ++s) {
        along[s + 1] = along[s] + Vector2::Distance(pts[s].xy(), pts[(s + 1) % n].xy());
    }
    const float total = along[segments] > 0 ? along[segments] : 1.0f;
    for (float& a : along) a /= total;

    std::vector<Vector2> dir(segments);
    for (std::size_t s = 0; s < segments; ++s) dir[s] = (pts[(s + 1) % n].xy() - pts[s].xy()).Normalized();

    Builder b(vertices, indices);
    std::vector<Section> sections(n);
    const int cornerSteps = std::max(0, o.cornerVertices), capSteps = std::max(0, o.capVertices);
    for (std::size_t i = 0; i < n; ++i) {
        const Vector2 p = pts[i].xy();
        const float z = pts[i].z, t = along[i];
        const float hw = 0.5f * std::fabs(o.startWidth + (o.endWidth - o.startWidth) * t);
        const bool hasIn = loop || i > 0, hasOut = loop || i + 1 < n;
        if (!hasIn || !hasOut) {
            // An end point has one neighbouring segment, so its edge is square to that segment
            // alone.
            const Vector2 d = hasOut ? dir[i] : dir[i - 1];
            const Vector2 nrm = Perp(d);
            const std::uint32_t l = b.Add(p + nrm * hw, z, t, 1.0f), r = b.Add(p - nrm * hw, z, t, 0.0f);
            sections[i] = {l, r, l, r};
            if (capSteps > 0) {
                const std::uint32_t c = b.Add(p, z, t, 0.5f);
                if (!hasIn) {
                    // Turning counter-clockwise from the left edge passes behind the start. At the
                    // other end the fan begins at the right edge, so the same turn passes in
                    // front.
                    b.Fan(c, p, z, t, hw, nrm, kPi, capSteps, l, r, 1.0f, 0.0f);  // around the back
                } else {
                    b.Fan(c, p, z, t, hw, -nrm, kPi, capSteps, r, l, 0.0f, 1.0f);  // around the front
                }
            }
            continue;
        }
        // The modulo lets the first point of a loop take the last segment as its incoming one.
        const Vector2 din = dir[(i + segments - 1) % segments], dout = dir[i % segments];
        const Vector2 nin = Perp(din), nout = Perp(dout);
        const float turn = Cross(din, dout), cosine = Vector2::Dot(din, dout);
        Vector2 miter = (nin + nout).Normalized();
        // The cosine of half the turn angle. Dividing hw by it gives the distance from the point
        // to where the offset edges meet: 1.41 hw for a right angle.
        const float md = Vector2::Dot(miter, nin);
        // A nearly straight joint needs one pair of vertices. The cosine test keeps out a line
        // that doubles back, where the cross product is also near zero.
        if (std::fabs(turn) < 1e-4f && cosine > 0) {
            const std::uint32_t l = b.Add(p + nin * hw, z, t, 1.0f), r = b.Add(p - nin * hw, z, t, 0.0f);
            sections[i] = {l, r, l, r};
            continue;
        }
        // Inner side: the miter point, kept within a sensible length.
        const float innerLen = md > 1e-3f ? std::min(hw / md, hw * kMiterLimit) : hw * kMiterLimit;
        const float outerSign = turn > 0 ? -1.0f : 1.0f;  // a left turn bends the right edge outward
        if (md <= 1e-3f) miter = nin;
        // For (0,0), (4,0), (4,4) at width 2, the left turn at (4,0) puts the inner vertex at
        // (3,1), and a sharp outer corner falls at (5,-1).
        const Vector2 innerPos = p - miter * (innerLen * outerSign);
        const float innerSide = outerSign > 0 ? 0.0f : 1.0f, outerSide = 1.0f - innerSide;
        const std::uint32_t inner = b.Add(innerPos, z, t, innerSide);
        const Vector2 oin = nin * outerSign, oout = nout * outerSign;
        std::uint32_t firstOuter, lastOuter;
        // A sharp corner is one shared vertex, allowed only within the miter limit. Beyond it, the
        // corner is bevelled even with no corner steps.
        if (cornerSteps == 0 && md > 1e-3f && hw / md <= hw * kMiterLimit) {
            firstOuter = lastOuter = b.Add(p + miter * (outerSign * hw / md), z, t, outerSide);
        } else {
            firstOuter = b.Add(p + oin * hw, z, t, outerSide);
            lastOuter = b.Add(p + oout * hw, z, t, outerSide);
            // Round corners sweep the outer arc; bevels are a single triangle.
            const float sweep = std::atan2(Cross(oin, oout), Vector2::Dot(oin, oout));
            b.Fan(inner, p, z, t, hw, oin, sweep, cornerSteps, firstOuter, lastOuter, outerSide, outerSide);
        }
        // On a right turn the left edge is the outer one, on a left turn the right edge.
        if (outerSign > 0) {
            sections[i] = {firstOuter, inner, lastOuter, inner};
        } else {
            sections[i] = {inner, firstOuter, inner, lastOuter};
        }
    }
    // Each segment runs from the outgoing side of its first point to the incoming side of the
    // next. The modulo closes a loop back to point 0.
    for (std::size_t s = 0; s < segments; ++s) {
        const Section& a = sections[s];
        const Section& c = sections[(s + 1) % n];
        b.Tri(a.outLeft, a.outRight, c.inRight);
        b.Tri(a.outLeft, c.inRight, c.inLeft);
    }
}

}  // namespace engine
