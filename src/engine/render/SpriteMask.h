#pragma once

#include <memory>

#include "engine/render/Renderer.h"

namespace engine {

class Sprite;

// A sprite that shows or hides sprite renderers instead of being drawn: where its picture's alpha is
// above `alphaCutoff`, renderers set to "visible inside mask" show and those set to "visible outside
// mask" are hidden. Without a custom range a mask acts on every such renderer the camera draws;
// with one, on those whose sorting layer and order lie after the back and up to the front setting.
// Serialized: "sprite", "alphaCutoff", "isCustomRangeActive", "frontSortingLayer", "frontSortingOrder",
// "backSortingLayer", "backSortingOrder", and the Renderer fields. A property block "_MainTex" replaces
// the mask picture (same texture coordinates).
class SpriteMask : public Renderer {
    RV_COMPONENT(SpriteMask, Renderer)
public:
    std::shared_ptr<Sprite> sprite;
    float alphaCutoff = 0.2f;
    bool isCustomRangeActive = false;
    SortingLayer frontSortingLayer;
    int frontSortingOrder = 0;
    SortingLayer backSortingLayer;
    int backSortingOrder = 0;

    Bounds bounds() const override;
    // Masks are drawn into the stencil by the render module (DrawShape), never as colour.
    void Render(DrawContext&, const CameraView&) override {}
    // Draws the mask picture with the context's current stencil state.
    void DrawShape(DrawContext& context, const CameraView& view) const;
};

}  // namespace engine
