/*
 * Stateless plane geometry for UI drawing. A rectangle becomes a polygon through Quad, and Clip
 * cuts it by one half-plane at a time, carrying texture coordinates along; Sector is built from
 * pairs of such cuts. Separate helpers invert and bound affine maps, turn rectangles into whole
 * pixels and test points against closed contours. An empty polygon means that nothing is left, and
 * callers have to expect it.
 */
#include "engine/ui/UiGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

Affine2D UiGeometry::ToAffine(const Matrix4x4& m) {
    return Affine2D::FromMatrix(m);
}

std::optional<Affine2D> UiGeometry::Inverse(const Affine2D& m) {
    const float det = m.a * m.d - m.b * m.c;
    // The threshold applies to the area scale: 0.001 by 0.001 gives 1e-6 and still inverts, while
    // a zero scale on either axis does not.
    if (std::fabs(det) < 1e-12f) return std::nullopt;
    const float inv = 1.0f / det;
    Affine2D r{m.d * inv, -m.b * inv, -m.c * inv, m.a * inv, 0, 0};
    // The new translation must bring the old one back to the origin: scale 2 with tx 10 gives a =
    // 0.5 and tx = -5, so 10 maps to 0.
    r.tx = -(r.a * m.tx + r.c * m.ty);
    r.ty = -(r.b * m.tx + r.d * m.ty);
    return r;
}

Rect UiGeometry::Bounds(const Affine2D& m, Rect r) {
    const Vector2 corners[4] = {m.Apply({r.x, r.y}), m.Apply({r.xMax(), r.y}), m.Apply({r.xMax(), r.yMax()}),
                                m.Apply({r.x, r.yMax()})};
    Vector2 lo = corners[0], hi = corners[0];
    for (const Vector2& c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

RectInt UiGeometry::PixelsOf(Rect r) {
    // An edge exactly on a pixel centre counts on the low side only: 0.5 to 2.5 gives pixels 0 and
    // 1, so abutting rectangles share no pixel.
    const int x0 = static_cast<int>(std::ceil(r.x - 0.5f));
    const int y0 = static_cast<int>(std::ceil(r.y - 0.5f));
    const int x1 = static_cast<int>(std::ceil(r.xMax() - 0.5f));
    const int y1 = static_cast<int>(std::ceil(r.yMax() - 0.5f));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

UiGeometry::Polygon UiGeometry::Quad(Rect r, Rect uv) {
    return {{{r.x, r.y}, {uv.x, uv.y}},
            {{r.xMax(), r.y}, {uv.xMax(), uv.y}},
            {{r.xMax(), r.yMax()}, {uv.xMax(), uv.yMax()}},
            {{r.x, r.yMax()}, {uv.x, uv.yMax()}}};
}

UiGeometry::Polygon UiGeometry::Clip(const Polygon& poly, Vector2 point, Vector2 normal) {
    Polygon out;
    const std::size_t n = poly.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Vertex& a = poly[i];
        const Vertex& b = poly[(i + 1) % n];
        const float da = Vector2::Dot(a.position - point, normal);
        const float db = Vector2::Dot(b.position - point, normal);
        if (da >= 0) out.push_back(a);
        if ((da >= 0) != (db >= 0)) {
            // The signs differ here, so da - db cannot be zero. With da = 3 and db = -1, t is
            // 0.75, three quarters of the way from a to b.
            const float t = da / (da - db);
            out.push_back(
                {Vector2::LerpUnclamped(a.position, b.position, t), Vector2::LerpUnclamped(a.uv, b.uv, t)});
        }
    }
    return out.size() >= 3 ? out : Polygon{};
}

std::vector<UiGeometry::Polygon> UiGeometry::Sector(const Polygon& poly, Vector2 centre, float startDeg,
                                                    float sweepDeg) {
    sweepDeg = std::clamp(sweepDeg, -360.0f, 360.0f);
    if (std::fabs(sweepDeg) < 1e-4f || poly.empty()) return {};
    // Counter-clockwise from `from` to `from + sweep`.
    float from = sweepDeg > 0 ? startDeg : startDeg + sweepDeg;
    float sweep = std::fabs(sweepDeg);
    std::vector<Polygon> out;
    while (sweep > 1e-4f) {
        // Two half-planes can bound at most a half turn, hence the parts. Start 90 with sweep -270
        // becomes -180 to 0, then 0 to 90.
        const float part = std::min(sweep, 180.0f);
        const float a0 = from * std::numbers::pi_v<float> / 180.0f;
        const float a1 = (from + part) * std::numbers::pi_v<float> / 180.0f;
        const Vector2 d0{std::cos(a0), std::sin(a0)};
        const Vector2 d1{std::cos(a1), std::sin(a1)};
        // Left of the starting ray, right of the ending ray.
        Polygon p = Clip(poly, centre, {-d0.y, d0.x});
        // For a part of exactly 180 degrees both cuts use the same half-plane, so this one removes
        // nothing more.
        if (!p.empty()) p = Clip(p, centre, {d1.y, -d1.x});
        if (!p.empty()) out.push_back(std::move(p));
        from += part;
        sweep -= part;
    }
    return out;
}

int UiGeometry::Winding(std::span<const std::vector<Vector2>> contours, Vector2 point) {
    int winding = 0;
    for (const std::vector<Vector2>& contour : contours) {
        if (contour.size() < 3) continue;
        for (std::size_t i = 0; i < contour.size(); ++i) {
            const Vector2 a = contour[i], b = contour[(i + 1) % contour.size()];
            // Edges crossing the point's row, as the rasterizer counts them: over (low, high].
            const bool up = a.y < point.y && point.y <= b.y;
            const bool down = b.y < point.y && point.y <= a.y;
            // Horizontal edges are skipped here, which also keeps the division below from having a
            // zero divisor. The half-open range counts a vertex shared by two rising edges once.
            if (!up && !down) continue;
            const float x = a.x + (point.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (point.x >= x) winding += up ? -1 : 1;  // a counter-clockwise outline runs down on the left
        }
    }
    return winding;
}

bool UiGeometry::Contains(std::span<const std::vector<Vector2>> contours, Vector2 point, FillRule rule) {
    const int w = Winding(contours, point);
    // Two nested contours of the same direction give 2 in the inner area: even-odd leaves a hole
    // there, the other rule fills it.
    return rule == FillRule::EvenOdd ? (w & 1) != 0 : w != 0;
}

}  // namespace engine
