#pragma once

#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/IAnimatable.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/render/BlendMode.h"
#include "engine/render/FillRule.h"
#include "engine/ui/UiDrawState.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

class Canvas;
class Material;
class RectTransform;
class Texture;

// Base of everything a canvas draws: a colour, whether pointer raycasts can hit it, an optional
// material (its blend mode and "_Color" tint), and a transition tint set by selectables (CrossFadeColor),
// kept apart from `color`. Drawn by its canvas in hierarchy order; it fills its RectTransform, which is
// added when the object has none.
// Serialized: "color", "raycastTarget", "material". Animatable: "color.r/g/b/a" (also "m_Color.a").
class Graphic : public Component, public IAnimatable {
    RV_COMPONENT(Graphic, Component)
public:
    Color color = Color::White();
    bool raycastTarget = true;
    std::shared_ptr<Material> material;

    // The object's RectTransform, added when it has none.
    RectTransform& rectTransform();
    // The RectTransform's rectangle (empty without one).
    Rect rect() const;
    // The nearest enabled canvas at or above the object; null outside a canvas.
    Canvas* canvas() const;

    // Fades the transition tint to `target` over `duration` seconds (unscaled time when asked);
    // a zero duration sets it at once.
    void CrossFadeColor(Color target, float duration, bool ignoreTimeScale = true);
    Color tint() const;
    bool fading() const;

    // Whether a point in local space hits the graphic (inside its rectangle by default).
    virtual bool HitTest(Vector2 local) const;
    virtual void Draw(const UiDrawState& state) = 0;

    void Awake() override;

    bool SetAnimatedFloat(std::string_view property, float value) override;
    bool GetAnimatedFloat(std::string_view property, float& value) const override;

protected:
    // color × tint × material colour × group alpha.
    Color DrawColor(const UiDrawState& state) const;
    BlendMode Blend() const;
    // The material's "_MainTex" when it has one, else `own`.
    const Texture* MainTexture(const Texture* own) const;
    // Draws a convex polygon given in local space.
    void DrawPolygon(const UiDrawState& state, const Texture* texture, const UiGeometry::Polygon& polygon,
                     Color color) const;
    void DrawRect(const UiDrawState& state, const Texture* texture, Rect local, Rect uv, Color color) const;
    /// Fills closed contours given in local space by `rule`: concave shapes, crossing contours and
    /// holes (see FillRule); the texture is stretched over the local rectangle `local` showing its part
    /// `uv`.
    void DrawShape(const UiDrawState& state, const Texture* texture,
                   std::span<const std::vector<Vector2>> contours, FillRule rule, Rect local, Rect uv,
                   Color color) const;

private:
    double Now(bool unscaled) const;

    Color fadeFrom_ = Color::White();
    Color fadeTo_ = Color::White();
    double fadeStart_ = 0.0;
    float fadeDuration_ = 0.0f;
    bool fadeUnscaled_ = true;
};

}  // namespace engine
