/*
 * Gives a sprite mask its world bounds and draws its picture as one textured quad. The bounds and
 * the drawing both start from the same pivot-relative rectangle and the object's local-to-world
 * matrix. DrawShape submits the quad under whatever stencil state the context holds, so the caller
 * has to set that state first.
 */
#include "engine/render/SpriteMask.h"

#include <array>

#include "engine/core/Object.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/CameraView.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {

RV_REGISTER_TYPE(SpriteMask)

void SpriteMask::Describe(TypeBuilder<SpriteMask>& b) {
    b.Field("sprite", &SpriteMask::sprite)
        .Field("alphaCutoff", &SpriteMask::alphaCutoff)
        .Field("isCustomRangeActive", &SpriteMask::isCustomRangeActive)
        .Field("frontSortingLayer", &SpriteMask::frontSortingLayer)
        .Field("frontSortingOrder", &SpriteMask::frontSortingOrder)
        .Field("backSortingLayer", &SpriteMask::backSortingLayer)
        .Field("backSortingOrder", &SpriteMask::backSortingOrder);
}

namespace {
// The pivot is a fraction of the size, which puts it at local (0, 0): a 2 by 1 sprite with pivot
// (0.5, 0.5) gives {-1, -0.5, 2, 1}.
Rect LocalRectOf(const Sprite& s) {
    const Vector2 size = s.size(), pivot = s.pivot();
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}
}  // namespace

Bounds SpriteMask::bounds() const {
    const Matrix4x4& m = transform().localToWorldMatrix();
    // Without a sprite the bounds shrink to a point at the object's position.
    if (!sprite) return {m.MultiplyPoint3x4({0, 0, 0}), {}};
    const Rect r = LocalRectOf(*sprite);
    Bounds b{m.MultiplyPoint3x4({r.x, r.y, 0}), {}};
    // The box starts at the first corner and grows by the other three, so it still encloses the
    // picture when the object is rotated.
    for (Vector3 p : {Vector3{r.xMax(), r.y, 0}, Vector3{r.xMax(), r.yMax(), 0}, Vector3{r.x, r.yMax(), 0}}) {
        b.Encapsulate(m.MultiplyPoint3x4(p));
    }
    return b;
}

void SpriteMask::DrawShape(DrawContext& context, const CameraView& view) const {
    if (!sprite || !sprite->texture()) return;
    const Texture* texture = MainTexture(sprite->texture().get());
    const CameraView::Projector projector = view.For(transform().localToWorldMatrix());
    const Rect p = LocalRectOf(*sprite), uv = sprite->uv();
    const Vector2 corners[4] = {{p.x, p.y}, {p.xMax(), p.y}, {p.xMax(), p.yMax()}, {p.x, p.yMax()}};
    const Vector2 uvs[4] = {{uv.x, uv.y}, {uv.xMax(), uv.y}, {uv.xMax(), uv.yMax()}, {uv.x, uv.yMax()}};
    std::array<DrawVertex, 4> q;
    for (std::size_t i = 0; i < 4; ++i) {
        // One corner that cannot be projected drops the whole quad; it is not clipped.
        if (!projector.Project({corners[i].x, corners[i].y, 0}, q[i].position)) return;
        q[i].uv = uvs[i];
    }
    context.DrawQuad(texture, q, BlendMode::Alpha);
}

}  // namespace engine
