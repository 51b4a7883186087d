/*
 * Draws a sprite, or a plain rectangle without one, in one of four ways. Draw works out the
 * colour, texture and rectangle once and hands them to the helper for the type, and the helpers
 * end in the base class's DrawRect or DrawPolygon. The conversion from sprite pixels to canvas
 * units goes through pixelsPerUnit, which native sizing, slicing and tiling share. Only the fill
 * amount is animated here; other property names go on to Graphic.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Logger.h"
#include "engine/core/Object.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/NineSlice.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RV_REGISTER_TYPE(Image)

void Image::Describe(TypeBuilder<Image>& b) {
    b.Field("sprite", &Image::sprite)
        .Field("imageType", &Image::type)
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("fillCenter", &Image::fillCenter)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillAmount", &Image::fillAmount)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier);
}

// A sprite at 200 pixels per unit on a canvas with reference 100 and multiplier 1 gives 2, so 64
// pixels cover 32 canvas units. A reference of zero or less counts as 100, and a result of 1e-6 or
// less becomes 1, so callers can divide by it.
float Image::pixelsPerUnit() const {
    const float spritePpu = sprite ? sprite->pixelsPerUnit() : Sprite::kDefaultPixelsPerUnit;
    const Canvas* c = canvas();
    const float reference = c ? c->rootCanvas().referencePixelsPerUnit : 100.0f;
    const float ppu = spritePpu / (reference > 0 ? reference : 100.0f) * pixelsPerUnitMultiplier;
    return ppu > 1e-6f ? ppu : 1.0f;
}

void Image::SetNativeSize() {
    if (!sprite) return;
    RectTransform& r = rectTransform();
    const float ppu = pixelsPerUnit();
    // With both anchors on one point the parent's size adds nothing, so the size delta set next is
    // the whole size.
    r.SetAnchors(r.anchorMin(), r.anchorMin());
    r.SetSizeDelta({sprite->rect().width / ppu, sprite->rect().height / ppu});
}

Rect Image::DrawnRect() const {
    Rect r = rect();
    if (!preserveAspect || !sprite || type == Type::Sliced || type == Type::Tiled) return r;
    const Rect s = sprite->rect();
    // A side of zero or less has no usable aspect ratio and would lead to a division by zero
    // below.
    if (s.width <= 0 || s.height <= 0 || r.width <= 0 || r.height <= 0) return r;
    const auto* rt = GetComponent<RectTransform>();
    const Vector2 pivot = rt ? rt->pivot() : Vector2{0.5f, 0.5f};
    const float aspect = s.width / s.height;
    // The side that is too long shrinks and the spare space is shared out by the pivot. A square
    // sprite in a 200 by 100 rectangle with pivot x 0.5 becomes 100 wide and moves right by 50.
    if (r.width / r.height > aspect) {
        const float w = r.height * aspect;
        r.x += (r.width - w) * pivot.x;
        r.width = w;
    } else {
        const float h = r.width / aspect;
        r.y += (r.height - h) * pivot.y;
        r.height = h;
    }
    return r;
}

void Image::Draw(const UiDrawState& state) {
    const Color c = DrawColor(state);
    if (c.a <= 0) return;
    const Texture* texture = MainTexture(sprite ? sprite->texture().get() : nullptr);
    const Rect r = DrawnRect();
    switch (type) {
        case Type::Sliced:
            DrawSliced(state, texture, r, c);
            return;
        case Type::Tiled:
            DrawTiled(state, texture, r, c);
            return;
        case Type::Filled:
            DrawFilled(state, texture, r, c);
            return;
        // A type value outside the enum matches no case either, so it is drawn like Simple.
        case Type::Simple:
            break;
    }
    DrawRect(state, texture, r, sprite ? sprite->uv() : Rect{0, 0, 1, 1}, c);
}

void Image::DrawSliced(const UiDrawState& state, const Texture* texture, Rect r, Color c) {
    if (!sprite || sprite->border().empty()) {
        DrawRect(state, texture, r, sprite ? sprite->uv() : Rect{0, 0, 1, 1}, c);
        return;
    }
    const float ppu = pixelsPerUnit();
    const NineSlice::Border px = sprite->border();
    // Borders are given in sprite pixels while the rectangle is in canvas units: 16 pixels at 2
    // pixels per unit become 8 units.
    const NineSlice::Border border{px.left / ppu, px.bottom / ppu, px.right / ppu, px.top / ppu};
    int count = 0;
    const auto cells = NineSlice::Build(r, border, sprite->uv(), sprite->uvBorder(), count);
    for (int i = 0; i < count; ++i) {
        const NineSlice::Cell& cell = cells[static_cast<std::size_t>(i)];
        const Rect& p = cell.position;
        // The centre is the cell that touches no edge of the rectangle; the 1e-4 margin absorbs
        // rounding.
        const bool centre = p.x > r.x + 1e-4f && p.xMax() < r.xMax() - 1e-4f && p.y > r.y + 1e-4f &&
                            p.yMax() < r.yMax() - 1e-4f;
        if (centre && !fillCenter) continue;
        DrawRect(state, texture, p, cell.uv, c);
    }
}

void Image::DrawTiled(const UiDrawState& state, const Texture* texture, Rect r, Color c) {
    if (!sprite) {
        DrawRect(state, texture, r, {0, 0, 1, 1}, c);
        return;
    }
    const float ppu = pixelsPerUnit();
    const float tw = sprite->rect().width / ppu, th = sprite->rect().height / ppu;
    // A tile size of zero would keep the loops below from ever advancing.
    if (tw <= 0 || th <= 0 || r.width <= 0 || r.height <= 0) return;
    // Far too many tiles would only be noise; draw them stretched instead.
    if (r.width / tw * (r.height / th) > 65536.0f) {
        DrawRect(state, texture, r, sprite->uv(), c);
        return;
    }
    const Rect uv = sprite->uv();
    // The 1e-4 margin keeps rounding from adding a sliver of a row or column at the far edge.
    for (float y = r.y; y < r.yMax() - 1e-4f; y += th) {
        const float h = std::min(th, r.yMax() - y);
        for (float x = r.x; x < r.xMax() - 1e-4f; x += tw) {
            const float w = std::min(tw, r.xMax() - x);
            // The last tile is cut, not squeezed: with a width of 250 and tiles of 100, the third
            // is 50 wide and shows half of the sprite's uv width.
            DrawRect(state, texture, {x, y, w, h}, {uv.x, uv.y, uv.width * w / tw, uv.height * h / th}, c);
        }
    }
}

// Builds the full quad first and then cuts it, so the uvs stay those of the whole sprite and the
// picture does not stretch as the amount changes.
void Image::DrawFilled(const UiDrawState& state, const Texture* texture, Rect r, Color c) {
    // Scenes and animations can store any value, so the range is enforced here, at the point of
    // use.
    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    if (amount <= 0) return;
    const UiGeometry::Polygon quad = UiGeometry::Quad(r, sprite ? sprite->uv() : Rect{0, 0, 1, 1});
    // The radial cases index four-element tables with this, so it must stay within 0..3.
    const int origin = std::clamp(fillOrigin, 0, 3);
    const float turn = fillClockwise ? -1.0f : 1.0f;
    switch (fillMethod) {
        case FillMethod::Horizontal: {
            // Only odd or even matters for the straight fills: 2 acts as 0 and 3 as 1.
            const bool fromLeft = origin % 2 == 0;
            const float edge = fromLeft ? r.x + r.width * amount : r.xMax() - r.width * amount;
            // The last argument points to the side that is kept. For x from -100 to 100 and an
            // amount of 0.25, the edge is at -50 from the left and at 50 from the right.
            DrawPolygon(state, texture, UiGeometry::Clip(quad, {edge, 0}, {fromLeft ? -1.0f : 1.0f, 0}), c);
            return;
        }
        case FillMethod::Vertical: {
            const bool fromBottom = origin % 2 == 0;
            const float edge = fromBottom ? r.y + r.height * amount : r.yMax() - r.height * amount;
            DrawPolygon(state, texture, UiGeometry::Clip(quad, {0, edge}, {0, fromBottom ? -1.0f : 1.0f}), c);
            return;
        }
        case FillMethod::Radial90: {
            const Vector2 corners[4] = {{r.x, r.y}, {r.x, r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.y}};
            // The lower angle, in degrees, of the quarter turn that faces into the rectangle from
            // each corner. A clockwise fill starts at the upper end and sweeps back: corner 0 at
            // amount 0.5 goes from 90 to 45.
            const float low[4] = {0, 270, 180, 90};
            const float start = fillClockwise ? low[origin] + 90 : low[origin];
            for (const auto& p : UiGeometry::Sector(quad, corners[origin], start, turn * 90 * amount))
                DrawPolygon(state, texture, p, c);
            return;
        }
        case FillMethod::Radial180: {
            const Vector2 mids[4] = {
                {r.center().x, r.y}, {r.x, r.center().y}, {r.center().x, r.yMax()}, {r.xMax(), r.center().y}};
            // The same scheme with half turns: clockwise from the bottom edge starts at 180 and
            // sweeps down towards 0.
            const float low[4] = {0, 270, 180, 90};
            const float start = fillClockwise ? low[origin] + 180 : low[origin];
            for (const auto& p : UiGeometry::Sector(quad, mids[origin], start, turn * 180 * amount))
                DrawPolygon(state, texture, p, c);
            return;
        }
        case FillMethod::Radial360: {
            // Both directions start on the same ray, so only the sign of the sweep differs. Origin
            // 2 at amount 0.25 goes clockwise from 90 to 0, the upper right quarter.
            const float starts[4] = {270, 0, 90, 180};
            for (const auto& p : UiGeometry::Sector(quad, r.center(), starts[origin], turn * 360 * amount))
                DrawPolygon(state, texture, p, c);
            return;
        }
    }
    // Every case above returns, so only a value outside the enum gets here, and nothing is drawn
    // for it.
    if (!warned_) {
        warned_ = true;
        Logger::Instance().Write(LogType::Error, "Image '" + gameObject().Path() + "': unknown fill method " +
                                                     std::to_string(static_cast<int>(fillMethod)));
    }
}

bool Image::SetAnimatedFloat(std::string_view property, float value) {
    if (property == "fillAmount" || property == "m_FillAmount") {
        // Stored unclamped, so reading the property back gives exactly what was written.
        fillAmount = value;
        return true;
    }
    return Graphic::SetAnimatedFloat(property, value);
}

bool Image::GetAnimatedFloat(std::string_view property, float& value) const {
    if (property == "fillAmount" || property == "m_FillAmount") {
        value = fillAmount;
        return true;
    }
    return Graphic::GetAnimatedFloat(property, value);
}

}  // namespace engine
