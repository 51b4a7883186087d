/*
 * Lays out text and draws it in the world, with the layout cached between frames. Settings turns
 * the fields into layout pixels, layout() rebuilds only when those settings or the text differ
 * from the last build, and both bounds and Render start from its result. Local carries layout
 * pixels into object space. Colour stays out of the layout and is multiplied in while drawing.
 */
#include "engine/render/TextRenderer.h"

#include <array>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Affine2D.h"
#include "engine/render/CameraView.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Font.h"
#include "engine/render/Texture2D.h"

namespace engine {

RV_REGISTER_TYPE(TextRenderer)

void TextRenderer::Describe(TypeBuilder<TextRenderer>& b) {
    b.Field("text", &TextRenderer::text)
        .Field("font", &TextRenderer::font)
        .Field("fontSize", &TextRenderer::fontSize)
        .Field("color", &TextRenderer::color)
        .Field("alignment", &TextRenderer::alignment)
        .Field("size", &TextRenderer::size)
        .Field("wrap", &TextRenderer::wrap)
        .Field("bestFit", &TextRenderer::bestFit)
        .Field("minSize", &TextRenderer::minSize)
        .Field("maxSize", &TextRenderer::maxSize)
        .Field("lineSpacing", &TextRenderer::lineSpacing)
        .Field("richText", &TextRenderer::richText);
}

TextSettings TextRenderer::Settings() const {
    TextSettings s;
    s.font = font;
    if (!s.font) {
        // The default font is looked up once and kept. With no current engine it stays null and
        // the next call tries again; the changed font pointer then makes layout() rebuild.
        if (!defaultFont_) {
            if (Engine* e = Engine::Current()) defaultFont_ = Font::Default(e->assets());
        }
        s.font = defaultFont_;
    }
    s.fontSize = fontSize;
    // Colour is applied when drawing, so animating it does not lay the text out again.
    s.color = Color::White();
    s.alignment = alignment;
    // World units become layout pixels, so a size of (2, 0.5) is a 200 by 50 box, and 0 stays 0,
    // an unbounded axis.
    s.width = size.x * kPixelsPerUnit;
    s.height = size.y * kPixelsPerUnit;
    s.wrap = wrap;
    s.bestFit = bestFit;
    s.minSize = minSize;
    s.maxSize = maxSize;
    s.lineSpacing = lineSpacing;
    s.richText = richText;
    return s;
}

// The reference is to the cached member, so a later call that rebuilds changes what it shows. The
// text is compared separately because the settings do not hold it.
const TextLayout& TextRenderer::layout() const {
    TextSettings s = Settings();
    if (!built_ || !(s == builtSettings_) || text != builtText_) {
        layout_ = TextLayout::Build(s, text);
        builtSettings_ = std::move(s);
        builtText_ = text;
        built_ = true;
    }
    return layout_;
}

// Shifts by half the box so that its centre falls on the object: with size (2, 1), pixel (100, 50)
// becomes (0, 0). With size 0 only the scale applies.
Vector3 TextRenderer::Local(Vector2 p) const {
    return {p.x / kPixelsPerUnit - size.x * 0.5f, p.y / kPixelsPerUnit - size.y * 0.5f, 0.0f};
}

Bounds TextRenderer::bounds() const {
    const Rect r = layout().textRect();
    const Matrix4x4& m = transform().localToWorldMatrix();
    Bounds b{m.MultiplyPoint3x4(Local({r.x, r.y})), {}};
    // All four corners are transformed, since under rotation two opposite ones would not enclose
    // the text.
    for (Vector2 p : {Vector2{r.xMax(), r.y}, Vector2{r.xMax(), r.yMax()}, Vector2{r.x, r.yMax()}}) {
        b.Encapsulate(m.MultiplyPoint3x4(Local(p)));
    }
    return b;
}

void TextRenderer::Render(DrawContext& context, const CameraView& view) {
    const TextLayout& l = layout();
    if (l.glyphs().empty()) return;
    const Color tint = color * MaterialTint();
    const CameraView::Projector projector = view.For(transform().localToWorldMatrix());
    if (view.orthographic()) {
        // An orthographic view maps the layout affinely; at one pixel per pixel it is snapped to whole
        // pixels so glyphs stay sharp.
        Vector2 o, x, y;
        // Projecting the origin and one step along each axis is enough to find the map: the
        // differences are its columns, and the origin is its translation.
        if (!projector.Project(Local({0, 0}), o) || !projector.Project(Local({1, 0}), x) ||
            !projector.Project(Local({0, 1}), y)) {
            return;
        }
        Affine2D map{x.x - o.x, x.y - o.y, y.x - o.x, y.y - o.y, o.x, o.y};
        // Only an unrotated, unmirrored scale of 1, within 0.001, is snapped; an offset of 10.4
        // then becomes 10.
        if (std::fabs(map.a - 1) < 1e-3f && std::fabs(map.d - 1) < 1e-3f && std::fabs(map.b) < 1e-3f &&
            std::fabs(map.c) < 1e-3f) {
            map = Affine2D::Translation({std::round(map.tx), std::round(map.ty)});
        }
        context.DrawText(l, map, tint);
        return;
    }
    const auto& pages = l.pages();
    for (const TextLayout::Glyph& g : l.glyphs()) {
        std::array<DrawVertex, 4> q;
        const Vector2 corners[4] = {{g.rect.x, g.rect.y},
                                    {g.rect.xMax(), g.rect.y},
                                    {g.rect.xMax(), g.rect.yMax()},
                                    {g.rect.x, g.rect.yMax()}};
        const Vector2 uvs[4] = {
            {g.uv.x, g.uv.y}, {g.uv.xMax(), g.uv.y}, {g.uv.xMax(), g.uv.yMax()}, {g.uv.x, g.uv.yMax()}};
        // The layout is built in white, so plain glyphs take the tint itself, while a colour tag's
        // colour is multiplied by it.
        const Color32 c = Color32::From(g.color.ToColor() * tint);
        bool visible = true;
        // One corner that cannot be projected drops the whole glyph, and the loop stops before the
        // rest of `q` is filled.
        for (std::size_t i = 0; i < 4 && visible; ++i) {
            visible = projector.Project(Local(corners[i]), q[i].position);
            q[i].uv = uvs[i];
            q[i].color = c;
        }
        if (visible) context.DrawQuad(pages[static_cast<std::size_t>(g.page)].get(), q, BlendMode::Alpha);
    }
}

// Writes straight into `color`, which the next Render picks up without a new layout. False means
// the property is not a colour channel.
bool TextRenderer::SetAnimatedFloat(std::string_view property, float value) {
    float* channel = AnimatedColorChannel(color, property, "color.");
    if (channel) *channel = value;
    return channel != nullptr;
}

bool TextRenderer::GetAnimatedFloat(std::string_view property, float& value) const {
    const float* channel = AnimatedColorChannel(color, property, "color.");
    if (channel) value = *channel;
    return channel != nullptr;
}

}  // namespace engine
