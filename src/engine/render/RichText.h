#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Color32.h"

namespace engine {

// Text with colour tags: "<color=red>…</color>", "<color=#RRGGBB>…</color>", "<color=#RRGGBBAA>…</color>"
// (the value may be quoted; tags nest). A colour name is one of the usual named colours (aqua, black,
// blue, brown, cyan, darkblue, fuchsia, green, grey/gray, lightblue, lime, magenta, maroon, navy,
// olive, orange, purple, red, silver, teal, white, yellow). Anything that is not a well-formed colour
// tag, and a closing tag with nothing open, is shown as it is.
class RichText {
public:
    struct Char {
        char32_t codepoint;
        Color32 color;
    };

    // The characters of UTF-8 text with their colours; malformed UTF-8 becomes U+FFFD.
    static std::vector<Char> Parse(std::string_view text, Color32 baseColor, bool richText = true);
    // The text without its colour tags.
    static std::string Strip(std::string_view text);
    static bool ParseColor(std::string_view value, Color32& out);
};

}  // namespace engine
