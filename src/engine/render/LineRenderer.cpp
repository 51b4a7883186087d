/*
 * Turns a list of points into a coloured, textured triangle strip and hands it to the draw
 * context. Render passes the points and final widths to LineGeometry::Build, which fills two
 * member buffers; the resulting vertices are then projected, coloured through ColorAt and drawn in
 * one call. The bounds are worked out separately from the raw points, without building any
 * geometry. Animation reaches the colours and the width multiplier by property name.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/CameraView.h"
#include "engine/render/Color32.h"
#include "engine/render/DrawContext.h"

namespace engine {

RV_REGISTER_TYPE(LineRenderer)

void LineRenderer::Describe(TypeBuilder<LineRenderer>& b) {
    b.Field("positions", &LineRenderer::positions)
        .Field("startWidth", &LineRenderer::startWidth)
        .Field("endWidth", &LineRenderer::endWidth)
        .Field("widthMultiplier", &LineRenderer::widthMultiplier)
        .Field("startColor", &LineRenderer::startColor)
        .Field("endColor", &LineRenderer::endColor)
        .Field("colorGradient", &LineRenderer::colorGradient)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("loop", &LineRenderer::loop)
        .Field("numCapVertices", &LineRenderer::numCapVertices)
        .Field("numCornerVertices", &LineRenderer::numCornerVertices);
}

// An index outside the list is ignored rather than growing it, so SetPositionCount or SetPositions
// has to make room first.
void LineRenderer::SetPosition(int index, Vector3 p) {
    if (index >= 0 && index < positionCount()) positions[static_cast<std::size_t>(index)] = p;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return {};
    return positions[static_cast<std::size_t>(index)];
}

// A gradient with keys replaces both end colours entirely; they are not blended with it.
Color LineRenderer::ColorAt(float along) const {
    if (!colorGradient.empty()) return colorGradient.Evaluate(along);
    return Color::Lerp(startColor, endColor, along);
}

Bounds LineRenderer::bounds() const {
    const Matrix4x4& m = transform().localToWorldMatrix();
    // With no points the box has zero size and sits at the object's own origin, even for a
    // world-space line.
    if (positions.empty()) return {m.MultiplyPoint3x4({}), {}};
    // Half of the wider end, since the line extends to both sides of its points: widths 1 and 3
    // with multiplier 2 give 0.5 * 3 * 2 = 3.
    const float pad =
        0.5f * std::max(std::fabs(startWidth), std::fabs(endWidth)) * std::fabs(widthMultiplier);
    auto world = [&](Vector3 p) { return useWorldSpace ? p : m.MultiplyPoint3x4(p); };
    Bounds b{world(positions[0]), {}};
    for (const Vector3& p : positions) b.Encapsulate(world(p));
    // The width lies in the line's plane; without the object's scale for world-space lines.
    const Vector3 s = useWorldSpace ? Vector3::One() : transform().lossyScale();
    b.extents += Vector3{pad * std::fabs(s.x), pad * std::fabs(s.y), 0.0f};
    return b;
}

void LineRenderer::Render(DrawContext& context, const CameraView& view) {
    vertices_.clear();
    indices_.clear();
    LineGeometry::Options o;
    // The multiplier is applied here because the geometry builder knows only start and end widths.
    o.startWidth = startWidth * widthMultiplier;
    o.endWidth = endWidth * widthMultiplier;
    o.capVertices = std::min(numCapVertices, 90);
    o.cornerVertices = std::min(numCornerVertices, 90);
    o.loop = loop;
    LineGeometry::Build(positions, o, vertices_, indices_);
    // Fewer than two distinct points leave the buffers empty, so nothing is drawn.
    if (indices_.empty()) return;
    const CameraView::Projector projector =
        view.For(useWorldSpace ? Matrix4x4::Identity() : transform().localToWorldMatrix());
    const Color tint = MaterialTint();
    std::vector<DrawVertex> out(vertices_.size());
    for (std::size_t i = 0; i < vertices_.size(); ++i) {
        const LineGeometry::Vertex& v = vertices_[i];
        // One vertex that cannot be projected drops the whole line, because the draw call comes
        // only after the loop.
        if (!projector.Project(v.position, out[i].position)) return;
        out[i].uv = {v.along, v.side};
        out[i].color = Color32::From(ColorAt(v.along) * tint);
    }
    context.DrawTriangles(MainTexture(nullptr), out, indices_, Blend());
}

bool LineRenderer::SetAnimatedFloat(std::string_view p, float value) {
    // The lookup yields a pointer into the matching field, so the single assignment below serves
    // colour channels and multiplier alike. An unknown name changes nothing and returns false.
    float* channel = AnimatedColorChannel(startColor, p, "startColor.");
    if (!channel) channel = AnimatedColorChannel(endColor, p, "endColor.");
    if (!channel && p == "widthMultiplier") channel = &widthMultiplier;
    if (channel) *channel = value;
    return channel != nullptr;
}

bool LineRenderer::GetAnimatedFloat(std::string_view p, float& value) const {
    const float* channel = AnimatedColorChannel(startColor, p, "startColor.");
    if (!channel) channel = AnimatedColorChannel(endColor, p, "endColor.");
    if (!channel && p == "widthMultiplier") channel = &widthMultiplier;
    if (channel) value = *channel;
    return channel != nullptr;
}

}  // namespace engine
