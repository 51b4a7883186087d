/*
 * Draws the mesh held by the MeshFilter on the same object. Render projects and colours the
 * vertices into a reusable buffer, converts the indices to unsigned and submits both together. The
 * bounds come from the mesh's cached local box, so they are only as current as its last
 * recalculation.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Object.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/CameraView.h"
#include "engine/render/Color32.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

namespace engine {

RV_REGISTER_TYPE(MeshRenderer)

void MeshRenderer::Describe(TypeBuilder<MeshRenderer>&) {}

Bounds MeshRenderer::bounds() const {
    const Matrix4x4& m = transform().localToWorldMatrix();
    const MeshFilter* filter = GetComponent<MeshFilter>();
    if (!filter || !filter->mesh || filter->mesh->vertices().empty()) return {m.MultiplyPoint3x4({}), {}};
    const Bounds local = filter->mesh->bounds();
    const Vector3 lo = local.min(), hi = local.max();
    Bounds b{m.MultiplyPoint3x4(lo), {}};
    // A rotation can turn any corner into an extreme one, so all eight are transformed. The bits
    // of i choose the maximum for x, y and z: 5 gives hi.x, lo.y, hi.z.
    for (int i = 1; i < 8; ++i) {
        b.Encapsulate(
            m.MultiplyPoint3x4({(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z}));
    }
    return b;
}

void MeshRenderer::Render(DrawContext& context, const CameraView& view) {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    if (!filter || !filter->mesh) return;
    const Mesh& mesh = *filter->mesh;
    const auto& verts = mesh.vertices();
    if (verts.empty() || mesh.triangles().size() < 3) return;
    const CameraView::Projector projector = view.For(transform().localToWorldMatrix());
    const Color tint = MaterialTint();
    // Arrays whose length differs from the vertex count are ignored, which keeps the indexing
    // below in range; zero coordinates and white stand in for them.
    const bool hasUv = mesh.uv().size() == verts.size(), hasColors = mesh.colors().size() == verts.size();
    vertices_.resize(verts.size());
    for (std::size_t i = 0; i < verts.size(); ++i) {
        if (!projector.Project(verts[i], vertices_[i].position)) return;
        vertices_[i].uv = hasUv ? mesh.uv()[i] : Vector2{};
        vertices_[i].color = Color32::From((hasColors ? mesh.colors()[i] : Color::White()) * tint);
    }
    indices_.clear();
    indices_.reserve(mesh.triangles().size());
    for (int t : mesh.triangles())
        indices_.push_back(static_cast<std::uint32_t>(t < 0 ? verts.size() : static_cast<std::size_t>(t)));
    context.DrawTriangles(MainTexture(nullptr), vertices_, indices_, Blend());
}

}  // namespace engine
