#pragma once

#include <memory>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/render/FillRule.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Sprite;

// A filled shape: closed contours of points given in the rectangle's normalized space ((0, 0) its
// lower-left corner, (1, 1) its upper-right), so the shape follows the layout. Contours may be
// concave, cross or lie inside one another: `fillRule` says what is filled (a frame is an outline and
// a hole inside it; under NonZero the hole must run the other way round). Filled with `color`, times
// the sprite when one is set, stretched over the whole rectangle. Edges are as sharp as every drawn
// edge (pixel centres decide). Pointer raycasts hit only what is filled.
// Serialized: "sprite", "contours" (a list of lists of [x, y]), "fillRule" (0 non-zero, 1 even-odd)
// and the Graphic fields.
class PolygonGraphic : public Graphic {
    RV_COMPONENT(PolygonGraphic, Graphic)
public:
    std::shared_ptr<Sprite> sprite;
    std::vector<std::vector<Vector2>> contours;
    FillRule fillRule = FillRule::NonZero;

    /// The contours in local space (through the current rectangle).
    std::vector<std::vector<Vector2>> LocalContours() const;

    void Draw(const UiDrawState& state) override;
    bool HitTest(Vector2 local) const override;
};

}  // namespace engine
