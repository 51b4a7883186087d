/*
 * Gives canvas graphics their common state and drawing helpers: colour, a timed tint, a rectangle
 * hit test, and functions that take shapes from local space to the screen. The tint is not stepped
 * each frame but worked out from the clock whenever it is read. The Draw helpers take a finished
 * colour, which DrawColor can supply, map points through `state.toScreen` and submit them with the
 * material's blend mode.
 */
#include "engine/ui/Graphic.h"

#include <array>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Material.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RV_REGISTER_TYPE(Graphic)

void Graphic::Describe(TypeBuilder<Graphic>& b) {
    b.Field("color", &Graphic::color)
        .Field("raycastTarget", &Graphic::raycastTarget)
        .Field("material", &Graphic::material);
}

void Graphic::Awake() {
    // Called for its side effect: it adds a missing RectTransform now, because the const rect()
    // cannot add one and would return an empty rectangle.
    rectTransform();
}

RectTransform& Graphic::rectTransform() {
    if (auto* r = GetComponent<RectTransform>()) return *r;
    return *gameObject().AddComponent<RectTransform>();
}

Rect Graphic::rect() const {
    const auto* r = GetComponent<RectTransform>();
    return r ? r->rect() : Rect{};
}

Canvas* Graphic::canvas() const {
    return Canvas::Of(transform());
}

double Graphic::Now(bool unscaled) const {
    const TimeState& t = gameObject().world().engine().time();
    return unscaled ? t.unscaledTime : t.frameTime;
}

void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale) {
    // Must come before the other fade fields change, as tint() reads them. A fade that interrupts
    // another thus starts from the tint at that moment: white to black, cut off halfway, continues
    // from mid grey.
    fadeFrom_ = tint();
    fadeTo_ = target;
    fadeUnscaled_ = ignoreTimeScale;
    // The start is taken from the clock that `fadeUnscaled_` selects; tint() and fading() subtract
    // it from that same clock.
    fadeStart_ = Now(ignoreTimeScale);
    fadeDuration_ = duration > 0 ? duration : 0.0f;
}

Color Graphic::tint() const {
    // A stored duration of 0 means no fade, which also keeps the division below from dividing by
    // zero.
    if (fadeDuration_ <= 0) return fadeTo_;
    // With a start of 2.0 and a duration of 0.1, a clock at 2.05 gives f = 0.5.
    const double f = (Now(fadeUnscaled_) - fadeStart_) / fadeDuration_;
    return Color::Lerp(fadeFrom_, fadeTo_, static_cast<float>(f));
}

bool Graphic::fading() const {
    return fadeDuration_ > 0 && Now(fadeUnscaled_) - fadeStart_ < fadeDuration_;
}

bool Graphic::HitTest(Vector2 local) const {
    return rect().Contains(local);
}

Color Graphic::DrawColor(const UiDrawState& state) const {
    Color c = color * tint();
    if (material) c = c * material->GetColorOr("_Color", Color::White());
    c.a *= state.alpha;
    return c;
}

BlendMode Graphic::Blend() const {
    return material ? material->blendMode() : BlendMode::Alpha;
}

const Texture* Graphic::MainTexture(const Texture* own) const {
    if (material) {
        if (auto t = material->GetTexture("_MainTex")) return t.get();
    }
    return own;
}

void Graphic::DrawPolygon(const UiDrawState& state, const Texture* texture,
                          const UiGeometry::Polygon& polygon, Color c) const {
    if (polygon.size() < 3) return;
    const Color32 c32 = Color32::From(c);
    // Tested after the conversion, so an alpha too small for Color32 to represent is skipped as
    // well.
    if (c32.a == 0) return;
    std::vector<DrawVertex> vertices;
    vertices.reserve(polygon.size());
    for (const auto& v : polygon) vertices.push_back({state.toScreen.Apply(v.position), v.uv, c32});
    std::vector<std::uint32_t> indices;
    // Builds a triangle fan around vertex 0: five corners give (0,1,2), (0,2,3) and (0,3,4). This
    // covers the shape correctly only when it is convex.
    for (std::uint32_t i = 1; i + 1 < polygon.size(); ++i) {
        indices.insert(indices.end(), {0u, i, i + 1});
    }
    state.context.DrawTriangles(texture, vertices, indices, Blend());
}

void Graphic::DrawRect(const UiDrawState& state, const Texture* texture, Rect local, Rect uv, Color c) const {
    const Color32 c32 = Color32::From(c);
    if (c32.a == 0 || local.width == 0 || local.height == 0) return;
    const Affine2D& m = state.toScreen;
    // The corners run around the rectangle, and each one's uv comes from the same corner of `uv`.
    std::array<DrawVertex, 4> q{
        DrawVertex{m.Apply({local.x, local.y}), {uv.x, uv.y}, c32},
        DrawVertex{m.Apply({local.xMax(), local.y}), {uv.xMax(), uv.y}, c32},
        DrawVertex{m.Apply({local.xMax(), local.yMax()}), {uv.xMax(), uv.yMax()}, c32},
        DrawVertex{m.Apply({local.x, local.yMax()}), {uv.x, uv.yMax()}, c32}};
    state.context.DrawQuad(texture, q, Blend());
}

void Graphic::DrawShape(const UiDrawState& state, const Texture* texture,
                        std::span<const std::vector<Vector2>> contours, FillRule rule, Rect local, Rect uv,
                        Color c) const {
    if (Color32::From(c).a == 0 || local.width == 0 || local.height == 0) return;
    // FillPolygon gets its contours in screen space, so the texture mapping has to lead from the
    // screen back to local space first.
    const std::optional<Affine2D> toLocal = UiGeometry::Inverse(state.toScreen);
    if (!toLocal) return;  // scaled to nothing
    std::vector<std::vector<Vector2>> onScreen(contours.size());
    for (std::size_t i = 0; i < contours.size(); ++i) {
        onScreen[i].reserve(contours[i].size());
        for (const Vector2& p : contours[i]) onScreen[i].push_back(state.toScreen.Apply(p));
    }
    // Local point to texture coordinates: the rectangle onto `uv`.
    const float sx = uv.width / local.width, sy = uv.height / local.height;
    // The early return above rules out a zero width or height. For x = -50, width 100 and uv from
    // 0 to 1, sx is 0.01 and the offset 0.5, so -50 maps to 0 and 50 to 1.
    const Affine2D localToUv{sx, 0, 0, sy, uv.x - local.x * sx, uv.y - local.y * sy};
    state.context.FillPolygon(texture, onScreen, rule, localToUv * *toLocal, c, Blend());
}

namespace {
// "color.r" or "m_Color.r" and so on.
template <class C>
auto* ColorChannel(C& c, std::string_view property) {
    // The prefix lengths include the dot, leaving just the channel letter to compare.
    if (property.starts_with("m_Color.")) {
        property.remove_prefix(8);
    } else if (property.starts_with("color.")) {
        property.remove_prefix(6);
    } else {
        // The cast gives every return the same pointer type, const or not, as `auto*` deduction
        // requires.
        return decltype(&c.r){nullptr};
    }
    if (property == "r") return &c.r;
    if (property == "g") return &c.g;
    if (property == "b") return &c.b;
    if (property == "a") return &c.a;
    return decltype(&c.r){nullptr};
}
}  // namespace

bool Graphic::SetAnimatedFloat(std::string_view property, float value) {
    float* f = ColorChannel(color, property);
    // An unknown property changes nothing. Only `color` is animated here; the transition tint
    // stays separate.
    if (!f) return false;
    *f = value;
    return true;
}

bool Graphic::GetAnimatedFloat(std::string_view property, float& value) const {
    const float* f = ColorChannel(color, property);
    if (!f) return false;
    value = *f;
    return true;
}

}  // namespace engine
