#pragma once

#include <memory>
#include <string>

#include "engine/render/TextAnchor.h"
#include "engine/render/TextLayout.h"
#include "engine/render/TextSettings.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Font;

// Text laid out in the object's rectangle (canvas units as layout pixels): `alignment` places it
// (0..8, upper-left to lower-right), horizontalOverflow Wrap breaks lines at the rectangle's width
// (Overflow lets them run on), verticalOverflow Truncate drops the lines below its bottom (Overflow
// keeps them); bestFit picks the largest size from minSize to maxSize that fits. Colour tags
// ("<color=red>…</color>") apply when richText is on. Without a font the default (CJK) font is used,
// so Chinese and English both show. The layout is kept until the text, a setting or the size changes.
// Serialized: "text", "font", "fontSize", "alignment", "horizontalOverflow" (0 wrap, 1 overflow),
// "verticalOverflow" (0 truncate, 1 overflow), "bestFit", "minSize", "maxSize", "lineSpacing",
// "richText" and the Graphic fields.
class Text : public Graphic {
    RV_COMPONENT(Text, Graphic)
public:
    enum class HorizontalOverflow { Wrap = 0, Overflow = 1 };
    enum class VerticalOverflow { Truncate = 0, Overflow = 1 };

    std::string text;
    std::shared_ptr<Font> font;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalOverflow horizontalOverflow = HorizontalOverflow::Wrap;
    VerticalOverflow verticalOverflow = VerticalOverflow::Truncate;
    bool bestFit = false;
    int minSize = 10;
    int maxSize = 40;
    float lineSpacing = 1.0f;
    bool richText = true;

    // The layout for the current text, settings and rectangle.
    const TextLayout& layout();
    // Width and height the text takes at its settings, unbounded horizontally when not wrapping.
    Vector2 preferredSize();

    void Draw(const UiDrawState& state) override;

private:
    TextSettings Settings();

    TextLayout layout_;
    TextSettings builtSettings_;
    std::string builtText_;
    bool built_ = false;
    std::shared_ptr<Font> defaultFont_;
};

}  // namespace engine
