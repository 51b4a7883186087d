/*
 * Turns drawing calls into rasterizer calls on one render texture, adding the state that holds at
 * that moment: the innermost clip rectangle, the mask level, the opacity and the pixel pass. Masks
 * live in the target's stencil, where a pixel's value tells how many nested masks contain it. A
 * mask runs in a fixed order: BeginMask, the draws that form its shape, EndMaskShape, the masked
 * content, PopMask. While a shape is drawn its bounds are noted, so that PopMask can undo it
 * without scanning the whole target.
 */
#include "engine/render/DrawContext.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Logger.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TextLayout.h"
#include "engine/render/Texture.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {
// Levels are stored in stencil bytes. BeginMask refuses at this depth, so the highest level a
// shape writes is 254 and depth_ + 1 cannot wrap round to 0.
constexpr int kMaxMaskDepth = 254;

// Multiplies channel by channel in the 0 to 1 range; a tint above 1 brightens until From clamps
// it. An alpha of 128 with tint alpha 0.5 becomes 64.
Color32 Tinted(Color32 c, Color tint) {
    return Color32::From(
        {c.r / 255.0f * tint.r, c.g / 255.0f * tint.g, c.b / 255.0f * tint.b, c.a / 255.0f * tint.a});
}

std::array<DrawVertex, 4> RectCorners(Rect p, Rect uv, Color32 color) {
    return {DrawVertex{{p.x, p.y}, {uv.x, uv.y}, color},
            DrawVertex{{p.xMax(), p.y}, {uv.xMax(), uv.y}, color},
            DrawVertex{{p.xMax(), p.yMax()}, {uv.xMax(), uv.yMax()}, color},
            DrawVertex{{p.x, p.yMax()}, {uv.x, uv.yMax()}, color}};
}
}  // namespace

DrawContext::DrawContext(RenderTexture& target) : target_(target), raster_(target) {
    // The whole target is the bottom entry. PopClipRect refuses to remove it, so clips_.back() is
    // valid throughout.
    clips_.push_back({0, 0, target.width(), target.height()});
}

int DrawContext::width() const {
    return target_.width();
}
int DrawContext::height() const {
    return target_.height();
}

void DrawContext::PushClipRect(RectInt rect) {
    // Intersecting with the current rectangle means a nested clip can narrow the area but never
    // widen it.
    clips_.push_back(RectInt::Intersect(clips_.back(), rect));
}

void DrawContext::PopClipRect() {
    if (clips_.size() <= 1) {
        Logger::Instance().Write(LogType::Error, "PopClipRect without a clip rectangle");
        return;
    }
    clips_.pop_back();
}

// Opens a level whose shape is made by the draws that follow. A refused call pushes nothing.
// depth_ counts finished shapes and does not rise until EndMaskShape, so masks_ holds one entry
// more than depth_ while a shape is open.
void DrawContext::BeginMask(bool showShape, float alphaCutoff) {
    if (inShape_) {
        Logger::Instance().Write(LogType::Error, "BeginMask inside a mask shape; call EndMaskShape first");
        return;
    }
    if (depth_ >= kMaxMaskDepth) {
        Logger::Instance().Write(LogType::Error, "masks nested too deep");
        return;
    }
    target_.stencil();  // make sure it exists (cleared)
    masks_.push_back({RectInt{}, showShape, alphaCutoff});
    inShape_ = true;
}

void DrawContext::EndMaskShape() {
    if (!inShape_) {
        Logger::Instance().Write(LogType::Error, "EndMaskShape without BeginMask");
        return;
    }
    // From here on, draws test for the raised level instead of writing it, which confines them to
    // the shape.
    inShape_ = false;
    ++depth_;
}

// Also accepts a mask whose shape is still open; its pixels are then at depth_ + 1, as depth_ has
// not been raised yet. With two finished masks, pixels at 2 go back to 1 and are again inside the
// outer mask alone.
void DrawContext::PopMask() {
    if (masks_.empty()) {
        Logger::Instance().Write(LogType::Error, "PopMask without a mask");
        return;
    }
    // Pixels this level raised go back to the level below.
    const std::uint8_t raised = static_cast<std::uint8_t>(inShape_ ? depth_ + 1 : depth_);
    const std::uint8_t lowered = static_cast<std::uint8_t>(raised - 1);
    // The noted bounds cover the pixels the shape may have raised. A shape drawn without being
    // noted would leave raised pixels behind for later masks.
    RectInt r = RectInt::Intersect(masks_.back().bounds, {0, 0, width(), height()});
    std::uint8_t* stencil = target_.stencil();
    for (int y = r.y; y < r.yMax() && !r.empty(); ++y) {
        std::uint8_t* row = stencil + static_cast<std::ptrdiff_t>(y) * width();
        for (int x = r.x; x < r.xMax(); ++x) {
            if (row[x] == raised) row[x] = lowered;
        }
    }
    if (inShape_) {
        inShape_ = false;
    } else {
        --depth_;
    }
    masks_.pop_back();
}

Rasterizer::State DrawContext::StateFor(BlendMode blend) const {
    Rasterizer::State s;
    s.blend = blend;
    s.clip = clips_.back();
    s.pass = pass_;
    // An override replaces the mask test entirely, which is why NoteShape and NoteBox skip their
    // work while one is set.
    if (override_) {
        s.stencil = *override_;
    } else if (inShape_) {
        const MaskLevel& m = masks_.back();
        // Shape pixels must already be at the enclosing level, so a nested shape cannot reach
        // outside its parent. A pixel it has raised no longer matches, so overlapping parts of one
        // shape do not raise it twice.
        s.stencil.compare = StencilState::Compare::Equal;
        s.stencil.ref = static_cast<std::uint8_t>(depth_);
        s.stencil.write = true;
        s.stencil.writeValue = static_cast<std::uint8_t>(depth_ + 1);
        s.stencil.alphaCutoff = m.cutoff;
        s.stencil.colorWrite = m.showShape;
    } else if (depth_ > 0) {
        s.stencil.compare = StencilState::Compare::Equal;
        s.stencil.ref = static_cast<std::uint8_t>(depth_);
    }
    return s;
}

void DrawContext::NoteShape(std::span<const DrawVertex> vertices) {
    if (!inShape_ || override_ || vertices.empty()) return;
    float x0 = vertices[0].position.x, x1 = x0, y0 = vertices[0].position.y, y1 = y0;
    for (const DrawVertex& v : vertices) {
        x0 = std::min(x0, v.position.x);
        x1 = std::max(x1, v.position.x);
        y0 = std::min(y0, v.position.y);
        y1 = std::max(y1, v.position.y);
    }
    NoteBox(x0, y0, x1, y1);
}

void DrawContext::NoteBox(float x0, float y0, float x1, float y1) {
    // The negated comparisons also turn away NaN, which would fail x0 > x1 as well and slip
    // through.
    if (!inShape_ || override_ || !(x0 <= x1) || !(y0 <= y1)) return;
    // Clamping comes before the cast because converting a float outside the range of int is
    // undefined.
    auto toInt = [](float f) { return static_cast<int>(std::clamp(f, -1.0e6f, 1.0e6f)); };
    // One pixel of margin on every side: x from 2.3 to 5.6 gives a box from 1 to 7, before
    // clipping.
    RectInt box{toInt(std::floor(x0)) - 1, toInt(std::floor(y0)) - 1, 0, 0};
    box.width = toInt(std::ceil(x1)) + 1 - box.x;
    box.height = toInt(std::ceil(y1)) + 1 - box.y;
    box = RectInt::Intersect(box, clips_.back());
    masks_.back().bounds = RectInt::Union(masks_.back().bounds, box);
}

void DrawContext::SetOpacity(float opacity) {
    // NaN and infinity count as fully opaque.
    opacity_ = std::isfinite(opacity) ? std::clamp(opacity, 0.0f, 1.0f) : 1.0f;
}

// At full opacity the input itself is returned, without a copy. Otherwise the result points into
// faded_ and holds until the next call that fades; reusing that buffer saves an allocation per
// draw.
std::span<const DrawVertex> DrawContext::Faded(std::span<const DrawVertex> vertices) {
    if (opacity_ >= 1.0f) return vertices;
    faded_.assign(vertices.begin(), vertices.end());
    for (DrawVertex& v : faded_) {
        v.color.a = static_cast<std::uint8_t>(std::lround(static_cast<float>(v.color.a) * opacity_));
    }
    return faded_;
}

// Goes straight to the target, so the clip rectangle applies but masks, opacity and the pixel pass
// do not.
void DrawContext::Clear(Color color) {
    target_.Clear(Color32::From(color), clips_.back());
}

void DrawContext::Clear(Color color, RectInt area) {
    target_.Clear(Color32::From(color), RectInt::Intersect(area, clips_.back()));
}

void DrawContext::DrawTriangles(const Texture* texture, std::span<const DrawVertex> vertices,
                                std::span<const std::uint32_t> indices, BlendMode blend) {
    NoteShape(vertices);
    raster_.DrawTriangles(StateFor(blend), texture, Faded(vertices), indices);
}

void DrawContext::DrawQuad(const Texture* texture, const std::array<DrawVertex, 4>& corners,
                           BlendMode blend) {
    NoteShape(corners);
    // The four corners fade in a local array, which leaves faded_ alone.
    if (opacity_ < 1.0f) {
        std::array<DrawVertex, 4> faded = corners;
        for (DrawVertex& v : faded) {
            v.color.a = static_cast<std::uint8_t>(std::lround(static_cast<float>(v.color.a) * opacity_));
        }
        raster_.DrawQuad(StateFor(blend), texture, faded);
        return;
    }
    raster_.DrawQuad(StateFor(blend), texture, corners);
}

void DrawContext::FillPolygon(const Texture* texture, std::span<const std::vector<Vector2>> contours,
                              FillRule rule, const Affine2D& pixelToUv, Color color, BlendMode blend) {
    // The contours are not DrawVertex data, so their bounds are gathered here instead of through
    // NoteShape. With no points at all, nothing is noted.
    if (inShape_ && !override_) {
        bool any = false;
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        for (const std::vector<Vector2>& contour : contours) {
            for (const Vector2& p : contour) {
                x0 = any ? std::min(x0, p.x) : p.x;
                x1 = any ? std::max(x1, p.x) : p.x;
                y0 = any ? std::min(y0, p.y) : p.y;
                y1 = any ? std::max(y1, p.y) : p.y;
                any = true;
            }
        }
        if (any) NoteBox(x0, y0, x1, y1);
    }
    Color c = color;
    // One colour covers the whole fill, so opacity is applied once, before rounding to bytes.
    c.a *= opacity_;
    raster_.FillPolygon(StateFor(blend), texture, contours, rule, pixelToUv, Color32::From(c));
}

void DrawContext::DrawTexture(const Texture* texture, Rect destination, Rect uv, Color tint,
                              BlendMode blend) {
    DrawQuad(texture, RectCorners(destination, uv, Color32::From(tint)), blend);
}

void DrawContext::FillRect(Rect destination, Color color, BlendMode blend) {
    DrawQuad(nullptr, RectCorners(destination, {0, 0, 1, 1}, Color32::From(color)), blend);
}

void DrawContext::DrawSliced(const Texture* texture, Rect destination, NineSlice::Border border, Rect uv,
                             NineSlice::Border uvBorder, Color tint, BlendMode blend) {
    int count = 0;
    auto cells = NineSlice::Build(destination, border, uv, uvBorder, count);
    const Color32 c = Color32::From(tint);
    // Build reports through count how many cells are in use; the rest of the array is not drawn.
    for (int i = 0; i < count; ++i) {
        const NineSlice::Cell& cell = cells[static_cast<std::size_t>(i)];
        DrawQuad(texture, RectCorners(cell.position, cell.uv, c), blend);
    }
}

void DrawContext::Blit(const Texture& source, const Material* material, const MaterialProperties* block,
                       RectInt only) {
    const RectInt clip = clips_.back();
    if (clip.empty()) return;
    // Taken before `only` is pushed, so the source stays stretched over the whole clip and `only`
    // merely limits which pixels change. With a clip 200 wide and `only` from x 50 to 100, the
    // source's 0.25 to 0.5 part is drawn. An empty `only` sets no limit.
    const Rect area{static_cast<float>(clip.x), static_cast<float>(clip.y), static_cast<float>(clip.width),
                    static_cast<float>(clip.height)};
    if (only.empty()) {
        BlitOnto(source, material, block, area);
        return;
    }
    PushClipRect(only);
    BlitOnto(source, material, block, area);
    PopClipRect();
}

void DrawContext::BlitOnto(const Texture& source, const Material* material, const MaterialProperties* block,
                           Rect area) {
    const PixelPass* pixelPass = material ? material->pass().get() : nullptr;
    // The binding lives on this stack frame and pass_ points at it during the draw, so pass_ must
    // be put back before returning. Without a pass the source is drawn as it is.
    const PassBinding binding{pixelPass, material, block, Affine2D{}};
    const PassBinding* saved = pass_;
    pass_ = pixelPass ? &binding : nullptr;
    DrawQuad(&source, RectCorners(area, {0, 0, 1, 1}, Color32{255, 255, 255, 255}), BlendMode::Opaque);
    pass_ = saved;
}

void DrawContext::DrawText(const TextLayout& layout, const Affine2D& toTarget, Color tint) {
    const auto& pages = layout.pages();
    for (const TextLayout::Glyph& g : layout.glyphs()) {
        if (g.page < 0 || static_cast<std::size_t>(g.page) >= pages.size()) continue;
        const Color32 c = Tinted(g.color, tint);
        // Tested on the tinted alpha, so a glyph made fully transparent by its colour or the tint
        // is skipped, and inside a mask shape it adds nothing to the mask.
        if (c.a == 0) continue;
        std::array<DrawVertex, 4> q = RectCorners(g.rect, g.uv, c);
        // Glyph rectangles are in layout space; moving the four corners separately lets the map
        // rotate or skew the text.
        for (DrawVertex& v : q) v.position = toTarget.Apply(v.position);
        DrawQuad(pages[static_cast<std::size_t>(g.page)].get(), q, BlendMode::Alpha);
    }
}

}  // namespace engine
