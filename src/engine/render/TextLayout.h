#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/render/Color32.h"
#include "engine/render/TextSettings.h"

namespace engine {

class Texture2D;

// A text broken into lines and placed glyph by glyph. Lines break at '\n', and, with wrapping, at
// spaces and between CJK characters (never before closing or after opening punctuation); a word
// wider than the box breaks between characters. Glyph positions are whole pixels.
// Building measures with cached advances and renders each glyph once per font and size, so keep the
// layout and build it again only when the text or its settings change.
class TextLayout {
public:
    // One glyph picture of the text.
    struct Glyph {
        Rect rect;      // layout pixels
        Rect uv;        // in its page, 0..1
        Color32 color;  // the text colour or its colour tag's
        int page = 0;   // index into pages()
    };

    static TextLayout Build(const TextSettings& settings, std::string_view text);

    const std::vector<Glyph>& glyphs() const { return glyphs_; }
    const std::vector<std::shared_ptr<Texture2D>>& pages() const { return pages_; }
    int fontSize() const { return fontSize_; }
    int lineCount() const { return lineCount_; }
    // The area the lines take: the widest line by the height of the lines, in layout pixels.
    Rect textRect() const { return textRect_; }
    // True when best fit found no size that fits, or truncation dropped lines.
    bool overflowed() const { return overflowed_; }

private:
    std::vector<Glyph> glyphs_;
    std::vector<std::shared_ptr<Texture2D>> pages_;
    int fontSize_ = 0;
    int lineCount_ = 0;
    Rect textRect_;
    bool overflowed_ = false;
};

}  // namespace engine
