/*
 * Turns text with colour tags into coloured code points, or into the same text without the tags.
 * Parse and Strip both walk the bytes and ask MatchTag at each '<', and MatchTag relies on
 * ParseColor to accept the value. Text that fails to match is passed on as ordinary characters.
 * Parse keeps a stack of open colours, while Strip needs only a count of them.
 */
#include "engine/render/RichText.h"

#include <array>
#include <cctype>
#include <utility>

namespace engine {

namespace {

struct Named {
    std::string_view name;
    std::uint32_t rgba;
};
constexpr std::array<Named, 23> kNamed{{
    {"aqua", 0x00ffffff},    {"black", 0x000000ff},    {"blue", 0x0000ffff},      {"brown", 0xa52a2aff},
    {"cyan", 0x00ffffff},    {"darkblue", 0x0000a0ff}, {"fuchsia", 0xff00ffff},   {"green", 0x008000ff},
    {"grey", 0x808080ff},    {"gray", 0x808080ff},     {"lightblue", 0xadd8e6ff}, {"lime", 0x00ff00ff},
    {"magenta", 0xff00ffff}, {"maroon", 0x800000ff},   {"navy", 0x000080ff},      {"olive", 0x808000ff},
    {"orange", 0xffa500ff},  {"purple", 0x800080ff},   {"red", 0xff0000ff},       {"silver", 0xc0c0c0ff},
    {"teal", 0x008080ff},    {"white", 0xffffffff},    {"yellow", 0xffff00ff},
}};

// Red is in the top byte and alpha in the lowest, so 0xffa500ff becomes 255, 165, 0, 255.
Color32 FromRgba(std::uint32_t v) {
    return {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
            static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Decodes one UTF-8 sequence at `i`; advances `i`.
char32_t Decode(std::string_view s, std::size_t& i) {
    // The caller must make sure that `i` is inside the text, since this byte is read without a
    // check.
    const auto b0 = static_cast<unsigned char>(s[i]);
    int extra = 0;
    char32_t cp = 0;
    if (b0 < 0x80) {
        ++i;
        return b0;
    } else if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    // A broken sequence becomes one replacement for the bytes that began it.
    for (int k = 1; k <= extra; ++k) {
        const std::size_t at = i + static_cast<std::size_t>(k);
        if (at >= s.size() || (static_cast<unsigned char>(s[at]) & 0xC0) != 0x80) {
            // Stops on the byte that broke the sequence, so that it is decoded next in its own
            // right. The bytes E2 82 41 give U+FFFD and then 'A'.
            i = at;
            return 0xFFFD;
        }
        const auto b = static_cast<unsigned char>(s[at]);
        cp = (cp << 6) | (b & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    // Smallest code point that needs each number of extra bytes. Longer encodings of smaller
    // values are refused: C0 80 decodes to 0, which is below 0x80, and gives U+FFFD. Surrogates
    // and values above 0x10FFFF are refused too.
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
    return cp;
}

// A colour tag at `i` ("<color=…>" or "</color>"); its length, 0 when there is none.
std::size_t MatchTag(std::string_view s, std::size_t i, bool& closing, Color32& color) {
    constexpr std::string_view kOpen = "<color=", kClose = "</color>";
    // substr shortens the piece at the end of the text, so a tag cut off there simply compares
    // unequal.
    if (s.substr(i, kClose.size()) == kClose) {
        closing = true;
        return kClose.size();
    }
    if (s.substr(i, kOpen.size()) != kOpen) return 0;
    const std::size_t end = s.find('>', i + kOpen.size());
    if (end == std::string_view::npos) return 0;
    std::string_view value = s.substr(i + kOpen.size(), end - i - kOpen.size());
    // The length test keeps a lone quote from counting as both the opening and the closing one.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    // An unknown colour makes the whole tag plain text, and its closing tag then has no opening of
    // its own to match.
    if (!RichText::ParseColor(value, color)) return 0;
    closing = false;
    return end + 1 - i;
}

}  // namespace

// Leaves `out` untouched on failure. Names match in any letter case, and the hex form needs
// exactly 6 or 8 digits after the '#'.
bool RichText::ParseColor(std::string_view value, Color32& out) {
    if (!value.empty() && value.front() == '#') {
        std::string_view hex = value.substr(1);
        if (hex.size() != 6 && hex.size() != 8) return false;
        std::uint32_t v = 0;
        for (char c : hex) {
            int d = HexDigit(c);
            if (d < 0) return false;
            v = (v << 4) | static_cast<std::uint32_t>(d);
        }
        // Six digits carry no alpha, so full opacity is appended: #ff8000 becomes 0xff8000ff.
        if (hex.size() == 6) v = (v << 8) | 0xFF;
        out = FromRgba(v);
        return true;
    }
    std::string lower;
    for (char c : value) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    for (const Named& n : kNamed) {
        if (n.name == lower) {
            out = FromRgba(n.rgba);
            return true;
        }
    }
    return false;
}

std::vector<RichText::Char> RichText::Parse(std::string_view text, Color32 baseColor, bool richText) {
    std::vector<Char> out;
    out.reserve(text.size());
    // The innermost open colour is on top. Closing a tag uncovers the one around it, or baseColor
    // once the stack is empty.
    std::vector<Color32> stack;
    std::size_t i = 0;
    while (i < text.size()) {
        if (richText && text[i] == '<') {
            bool closing = false;
            Color32 c;
            // A closing tag with an empty stack must fall through to Decode, both to be shown and
            // to keep pop_back off an empty vector.
            if (std::size_t n = MatchTag(text, i, closing, c); n > 0 && (!closing || !stack.empty())) {
                if (closing) {
                    stack.pop_back();
                } else {
                    stack.push_back(c);
                }
                i += n;
                continue;
            }
        }
        out.push_back({Decode(text, i), stack.empty() ? baseColor : stack.back()});
    }
    return out;
}

std::string RichText::Strip(std::string_view text) {
    std::string out;
    // Stands in for Parse's stack, so both drop the same tags. "</color>a<color=red>b</color>"
    // becomes "</color>ab".
    int open = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            bool closing = false;
            Color32 c;
            if (std::size_t n = MatchTag(text, i, closing, c); n > 0 && (!closing || open > 0)) {
                open += closing ? -1 : 1;
                i += n;
                continue;
            }
        }
        // Bytes are copied undecoded, so malformed UTF-8 stays as it was, unlike in Parse.
        out.push_back(text[i++]);
    }
    return out;
}

}  // namespace engine
