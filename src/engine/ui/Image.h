#pragma once

#include <memory>
#include <string_view>

#include "engine/ui/Graphic.h"

namespace engine {

class Sprite;

// A sprite (or, without one, a plain rectangle of `color`) filling the object's rectangle.
//   Simple: the sprite stretched over the rectangle (with preserveAspect, fitted inside it).
//   Sliced: the sprite's nine-slice borders kept at their size (fillCenter off leaves the middle out).
//   Tiled: the sprite repeated at its size from the rectangle's lower-left corner.
//   Filled: part of the sprite, `fillAmount` (0..1) of it, by `fillMethod`:
//     Horizontal (fillOrigin 0 left, 1 right), Vertical (0 bottom, 1 top),
//     Radial90 about a corner (0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right),
//     Radial180 about an edge's middle (0 bottom, 1 left, 2 top, 3 right),
//     Radial360 about the centre, starting at (0 bottom, 1 right, 2 top, 3 left);
//     radial fills turn clockwise unless fillClockwise is off.
// Sizes: a sprite pixel is (canvas referencePixelsPerUnit / sprite pixelsPerUnit) / pixelsPerUnitMultiplier
// canvas units, so one canvas unit per pixel for sprites at 100 pixels per unit.
// Serialized: "sprite", "imageType" (0 simple, 1 sliced, 2 tiled, 3 filled; "type" names the
// component), "preserveAspect", "fillCenter", "fillMethod" (0 horizontal, 1 vertical, 2 radial90,
// 3 radial180, 4 radial360), "fillOrigin", "fillAmount", "fillClockwise", "pixelsPerUnitMultiplier" and
// the Graphic fields.
// Animatable: "fillAmount" (also "m_FillAmount") and the Graphic's properties.
class Image : public Graphic {
    RV_COMPONENT(Image, Graphic)
public:
    enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    bool preserveAspect = false;
    bool fillCenter = true;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    float fillAmount = 1.0f;
    bool fillClockwise = true;
    float pixelsPerUnitMultiplier = 1.0f;

    // Canvas units per sprite pixel, inverted: sprite pixels per canvas unit.
    float pixelsPerUnit() const;
    // Sizes the rectangle to the sprite's pixels.
    void SetNativeSize();
    // The rectangle the sprite is drawn in (the object's rectangle, fitted when preserving aspect).
    Rect DrawnRect() const;

    void Draw(const UiDrawState& state) override;

    bool SetAnimatedFloat(std::string_view property, float value) override;
    bool GetAnimatedFloat(std::string_view property, float& value) const override;

private:
    void DrawSliced(const UiDrawState& state, const Texture* texture, Rect r, Color c);
    void DrawTiled(const UiDrawState& state, const Texture* texture, Rect r, Color c);
    void DrawFilled(const UiDrawState& state, const Texture* texture, Rect r, Color c);

    bool warned_ = false;  // an unknown fill method is logged once
};

}  // namespace engine
