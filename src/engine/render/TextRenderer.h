#pragma once

#include <memory>
#include <string>

#include "engine/core/IAnimatable.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextAnchor.h"
#include "engine/render/TextLayout.h"
#include "engine/render/TextSettings.h"

namespace engine {

class Font;

// Text in the world. Sizes are pixels at 100 pixels to the world unit: fontSize 32 is a line of
// about 0.32 units. With `size` (world units) the text wraps and aligns inside a box centred on the
// object; without one it is placed about the object's position by `alignment`. The font defaults to
// the default font. The layout is kept until the text or a setting changes.
// Serialized: "text", "font", "fontSize", "color", "alignment" (0..8, upper-left to lower-right),
// "size", "wrap", "bestFit", "minSize", "maxSize", "lineSpacing", "richText", and the Renderer fields.
// Animatable: "color.r", "color.g", "color.b", "color.a".
class TextRenderer : public Renderer, public IAnimatable {
    RV_COMPONENT(TextRenderer, Renderer)
public:
    static constexpr float kPixelsPerUnit = 100.0f;

    std::string text;
    std::shared_ptr<Font> font;
    int fontSize = 32;
    Color color = Color::White();
    TextAnchor alignment = TextAnchor::MiddleCenter;
    Vector2 size{0, 0};
    bool wrap = true;
    bool bestFit = false;
    int minSize = 10;
    int maxSize = 40;
    float lineSpacing = 1.0f;
    bool richText = true;

    // The current layout (built now if the text or a setting changed).
    const TextLayout& layout() const;

    Bounds bounds() const override;
    void Render(DrawContext& context, const CameraView& view) override;

    bool SetAnimatedFloat(std::string_view property, float value) override;
    bool GetAnimatedFloat(std::string_view property, float& value) const override;

private:
    TextSettings Settings() const;
    Vector3 Local(Vector2 layoutPixel) const;

    mutable TextLayout layout_;
    mutable TextSettings builtSettings_;
    mutable std::string builtText_;
    mutable bool built_ = false;
    mutable std::shared_ptr<Font> defaultFont_;
};

}  // namespace engine
