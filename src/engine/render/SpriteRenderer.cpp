/*
 * Draws a sprite as a single quad or, in sliced mode, as the cells of a nine-slice. LocalRect
 * supplies the pivot-relative rectangle to both bounds and Render. Render resolves texture, tint,
 * projector and blend mode once, and its drawCell lambda then mirrors, projects and submits each
 * cell. The animated float methods read and write the channels of the colour that Render
 * multiplies into the tint.
 */
#include "engine/render/SpriteRenderer.h"

#include <array>

#include "engine/core/Object.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/CameraView.h"
#include "engine/render/Color32.h"
#include "engine/render/DrawContext.h"
#include "engine/render/NineSlice.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {

RV_REGISTER_TYPE(SpriteRenderer)

void SpriteRenderer::Describe(TypeBuilder<SpriteRenderer>& b) {
    b.Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY)
        .Field("drawMode", &SpriteRenderer::drawMode)
        .Field("size", &SpriteRenderer::size)
        .Field("maskInteraction", &SpriteRenderer::interaction);
}

Rect SpriteRenderer::LocalRect() const {
    if (!sprite) return {};
    // Only sliced mode takes the `size` field; simple mode keeps the sprite's own size and ignores
    // it.
    const Vector2 s = drawMode == DrawMode::Sliced ? size : sprite->size();
    const Vector2 pivot = sprite->pivot();
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

// Transforms all four corners and not just two opposite ones, because a rotated rectangle can
// reach its extremes at any of them. Without a sprite LocalRect returns a default Rect.
Bounds SpriteRenderer::bounds() const {
    const Rect r = LocalRect();
    const Matrix4x4& m = transform().localToWorldMatrix();
    Bounds b{m.MultiplyPoint3x4({r.x, r.y, 0}), {}};
    for (Vector3 p : {Vector3{r.xMax(), r.y, 0}, Vector3{r.xMax(), r.yMax(), 0}, Vector3{r.x, r.yMax(), 0}}) {
        b.Encapsulate(m.MultiplyPoint3x4(p));
    }
    return b;
}

void SpriteRenderer::Render(DrawContext& context, const CameraView& view) {
    if (!sprite || !sprite->texture()) return;
    const Texture* texture = MainTexture(sprite->texture().get());
    const Color32 tint = Color32::From(color * MaterialTint());
    // Tested after the conversion to 8 bits, so an alpha that becomes 0 there skips the projection
    // and drawing too.
    if (tint.a == 0) return;
    const CameraView::Projector projector = view.For(transform().localToWorldMatrix());
    // Negating a coordinate mirrors about local 0, which is the pivot: with flipX a picture
    // spanning -0.25 to 0.75 lands on -0.75 to 0.25.
    const float sx = flipX ? -1.0f : 1.0f, sy = flipY ? -1.0f : 1.0f;
    const BlendMode blend = Blend();

    // The texture coordinates stay with their unflipped corners, so moving the corners is what
    // mirrors the picture. A cell with a corner that cannot be projected is left out, while the
    // other cells are still drawn.
    auto drawCell = [&](Rect p, Rect uv) {
        std::array<DrawVertex, 4> q;
        const Vector2 corners[4] = {{p.x, p.y}, {p.xMax(), p.y}, {p.xMax(), p.yMax()}, {p.x, p.yMax()}};
        const Vector2 uvs[4] = {{uv.x, uv.y}, {uv.xMax(), uv.y}, {uv.xMax(), uv.yMax()}, {uv.x, uv.yMax()}};
        for (int i = 0; i < 4; ++i) {
            if (!projector.Project({corners[i].x * sx, corners[i].y * sy, 0},
                                   q[static_cast<std::size_t>(i)].position))
                return;
            q[static_cast<std::size_t>(i)].uv = uvs[i];
            q[static_cast<std::size_t>(i)].color = tint;
        }
        context.DrawQuad(texture, q, blend);
    };

    const Rect local = LocalRect();
    if (drawMode == DrawMode::Sliced && !sprite->border().empty()) {
        const NineSlice::Border px = sprite->border();
        const float ppu = sprite->pixelsPerUnit();
        int count = 0;
        // Borders are in picture pixels and the rectangle in local units, hence the division: 20
        // pixels at 100 per unit keep a border of 0.2 whatever `size` is. Only the first `count`
        // cells are valid.
        auto cells = NineSlice::Build(local, {px.left / ppu, px.bottom / ppu, px.right / ppu, px.top / ppu},
                                      sprite->uv(), sprite->uvBorder(), count);
        for (int i = 0; i < count; ++i)
            drawCell(cells[static_cast<std::size_t>(i)].position, cells[static_cast<std::size_t>(i)].uv);
        return;
    }
    drawCell(local, sprite->uv());
}

// A null channel means the name is not one of the colour's; the false result tells the caller that
// nothing was set.
bool SpriteRenderer::SetAnimatedFloat(std::string_view property, float value) {
    float* channel = AnimatedColorChannel(color, property, "color.");
    if (channel) *channel = value;
    return channel != nullptr;
}

bool SpriteRenderer::GetAnimatedFloat(std::string_view property, float& value) const {
    const float* channel = AnimatedColorChannel(color, property, "color.");
    if (channel) value = *channel;
    return channel != nullptr;
}

}  // namespace engine
