#pragma once

#include <memory>

#include "engine/math/Color.h"
#include "engine/render/TextAnchor.h"

namespace engine {

class Font;

// How a text is laid out: in layout pixels, inside a box from (0, 0) to (width, height) whose
// origin is its bottom-left corner. A width or height of 0 leaves that axis unbounded; the text is
// then placed about the origin by the alignment (centred on it for a centre alignment).
struct TextSettings {
    std::shared_ptr<Font> font;
    int fontSize = 14;
    Color color = Color::White();
    TextAnchor alignment = TextAnchor::UpperLeft;
    float width = 0.0f;
    float height = 0.0f;
    bool wrap = true;       // break lines that are wider than the box
    bool truncate = false;  // drop the lines that do not fit the box's height
    bool bestFit = false;   // the largest size from minSize to maxSize at which the text fits the box
    int minSize = 10;
    int maxSize = 40;
    float lineSpacing = 1.0f;
    bool richText = true;

    bool operator==(const TextSettings&) const = default;
};

}  // namespace engine
