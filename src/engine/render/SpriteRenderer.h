#pragma once

#include <memory>

#include "engine/core/IAnimatable.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/render/Renderer.h"

namespace engine {

class Sprite;

// Draws a sprite at its object: the sprite's pivot at the object's position, 100 pixels of the
// picture to the world unit unless the sprite says otherwise, tinted by `color`, mirrored by flipX /
// flipY about the pivot. In Sliced mode the sprite is drawn at `size` (world units) with its nine-slice
// borders kept. A renderer without a sprite draws nothing.
// Serialized: "sprite", "color", "flipX", "flipY", "drawMode" (0 simple, 1 sliced), "size",
// "maskInteraction" (0 none, 1 visible inside masks, 2 visible outside), and the Renderer fields.
// Animatable: "color.r", "color.g", "color.b", "color.a".
class SpriteRenderer : public Renderer, public IAnimatable {
    RV_COMPONENT(SpriteRenderer, Renderer)
public:
    enum class DrawMode { Simple = 0, Sliced = 1 };

    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    DrawMode drawMode = DrawMode::Simple;
    Vector2 size{1, 1};
    SpriteMaskInteraction interaction = SpriteMaskInteraction::None;

    Bounds bounds() const override;
    SpriteMaskInteraction maskInteraction() const override { return interaction; }
    void Render(DrawContext& context, const CameraView& view) override;

    bool SetAnimatedFloat(std::string_view property, float value) override;
    bool GetAnimatedFloat(std::string_view property, float& value) const override;

    // The drawn rectangle in local units, before flipping.
    Rect LocalRect() const;
};

}  // namespace engine
