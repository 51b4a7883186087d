/*
 * Lays out a string in the object's rectangle and draws it. Settings gathers the fields into one
 * value, and layout() rebuilds when that value or the string differs from the last build. Draw
 * places the cached layout on screen and adds the colour.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Font.h"

namespace engine {

RV_REGISTER_TYPE(Text)

void Text::Describe(TypeBuilder<Text>& b) {
    b.Field("text", &Text::text)
        .Field("font", &Text::font)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("horizontalOverflow", &Text::horizontalOverflow)
        .Field("verticalOverflow", &Text::verticalOverflow)
        .Field("bestFit", &Text::bestFit)
        .Field("minSize", &Text::minSize)
        .Field("maxSize", &Text::maxSize)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("richText", &Text::richText);
}

TextSettings Text::Settings() {
    TextSettings s;
    s.font = font;
    if (!s.font) {
        // Fetched once and kept apart from `font`, so the public field stays empty and a font
        // assigned later takes over.
        if (!defaultFont_) defaultFont_ = Font::Default(gameObject().world().engine().assets());
        s.font = defaultFont_;
    }
    s.fontSize = fontSize;
    // The colour is applied when drawing, so fading or animating it keeps the layout.
    s.color = Color::White();
    s.alignment = alignment;
    const Rect r = rect();
    s.width = r.width;
    s.height = r.height;
    s.wrap = horizontalOverflow == HorizontalOverflow::Wrap;
    s.truncate = verticalOverflow == VerticalOverflow::Truncate;
    s.bestFit = bestFit;
    s.minSize = minSize;
    s.maxSize = maxSize;
    s.lineSpacing = lineSpacing;
    s.richText = richText;
    return s;
}

const TextLayout& Text::layout() {
    TextSettings s = Settings();
    // The string is not part of TextSettings, so it is compared separately. The returned reference
    // is to a member that the next rebuild overwrites.
    if (!built_ || !(s == builtSettings_) || text != builtText_) {
        layout_ = TextLayout::Build(s, text);
        builtSettings_ = std::move(s);
        builtText_ = text;
        built_ = true;
    }
    return layout_;
}

Vector2 Text::preferredSize() {
    TextSettings s = Settings();
    // Lifts the limits that would hide the text's natural size. When wrapping, the rectangle's
    // current width still applies, so the height depends on it. The cache is bypassed, so each
    // call builds a layout.
    if (!s.wrap) s.width = 0;
    s.height = 0;
    s.truncate = false;
    s.bestFit = false;
    const Rect r = TextLayout::Build(s, text).textRect();
    return r.size();
}

void Text::Draw(const UiDrawState& state) {
    const Color c = DrawColor(state);
    // Tested before layout(), so fully transparent text costs no rebuild.
    if (c.a <= 0) return;
    const TextLayout& l = layout();
    if (l.glyphs().empty()) return;
    const Rect r = rect();
    // Layout coordinates start at the rectangle's corner, while local space has its origin at the
    // pivot.
    Affine2D map = state.toScreen * Affine2D::Translation({r.x, r.y});
    // At one target pixel per unit, whole pixels keep the glyphs sharp.
    if (std::fabs(map.a - 1) < 1e-3f && std::fabs(map.d - 1) < 1e-3f && std::fabs(map.b) < 1e-3f &&
        std::fabs(map.c) < 1e-3f) {
        // Snaps 10.4 to 10, for example. Scaled or rotated text fails the test above and keeps its
        // exact map.
        map = Affine2D::Translation({std::round(map.tx), std::round(map.ty)});
    }
    state.context.DrawText(l, map, c);
}

}  // namespace engine
