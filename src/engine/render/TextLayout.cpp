/*
 * Turns styled text into positioned glyph rectangles. Build parses the text into characters,
 * settles the font size, lets Breaker cut the characters into lines, drops lines if truncation
 * asks for it, and then walks each line with a pen to place the glyphs. Best fit runs the same
 * Breaker through Fits for every size it tries, so measuring and placing must agree on advances
 * and kerning. Y grows upwards, so later lines have smaller baselines.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Font.h"
#include "engine/render/RichText.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000;
}

bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// Characters that must stay with the text before them; CanBreak refuses a CJK break in front of
// them.
bool NoLineStart(char32_t c) {
    constexpr std::u32string_view kClosing = U"，。、；：？！）」』】》〉”’…·.,;:?!)]}%";
    return kClosing.find(c) != std::u32string_view::npos;
}

// Opening marks, which must not be left alone at the end of a line.
bool NoLineEnd(char32_t c) {
    constexpr std::u32string_view kOpening = U"（「『【《〈“‘([{";
    return kOpening.find(c) != std::u32string_view::npos;
}

// May a line break between `a` and the following `b`?
bool CanBreak(char32_t a, char32_t b) {
    // After a run of spaces the break comes before the next visible character, so the whole run
    // stays on the earlier line, where Push trims it.
    if (IsSpace(a)) return !IsSpace(b);
    if ((IsCjk(a) || IsCjk(b)) && !NoLineStart(b) && !NoLineEnd(a) && !IsSpace(b)) return true;
    return false;
}

struct Line {
    std::size_t begin;
    std::size_t end;  // past the last character shown (trailing spaces dropped)
    int width;
};

// Breaks and measures the characters at one font size. It holds references to the font and the
// characters, so both must outlive it.
class Breaker {
public:
    Breaker(Font& font, const std::vector<RichText::Char>& chars, int size)
        : font_(font), chars_(chars), size_(size) {}

    // Kerning counts only from the second character of a line, so the same character can have a
    // different advance once it starts a new line.
    int Advance(std::size_t i, std::size_t lineBegin) {
        int a = font_.Advance(chars_[i].codepoint, size_);
        if (i > lineBegin) a += font_.Kerning(chars_[i - 1].codepoint, chars_[i].codepoint, size_);
        return a;
    }

    int Width(std::size_t begin, std::size_t end) {
        int w = 0;
        for (std::size_t i = begin; i < end; ++i) w += Advance(i, begin);
        return w;
    }

    // Fills lines greedily and returns index ranges into the characters. Every '\n' ends a line,
    // so "a\n" gives two lines, the second empty. Without wrapping or with a width of 0, only '\n'
    // breaks.
    std::vector<Line> Lines(float maxWidth, bool wrap) {
        std::vector<Line> lines;
        const bool bounded = wrap && maxWidth > 0;
        std::size_t begin = 0;
        while (begin <= chars_.size()) {
            std::size_t i = begin, lastBreak = begin;
            int x = 0;
            bool broke = false;
            for (; i < chars_.size() && chars_[i].codepoint != U'\n'; ++i) {
                if (i > begin && CanBreak(chars_[i - 1].codepoint, chars_[i].codepoint)) lastBreak = i;
                const int a = Advance(i, begin);
                // The first character is accepted even if it is too wide, so each line takes at
                // least one character and the loop moves on. Spaces never trigger a break, since
                // they are trimmed at a line's end.
                if (bounded && i > begin && !IsSpace(chars_[i].codepoint) &&
                    static_cast<float>(x + a) > maxWidth) {
                    // Goes back to the last allowed break; a word with none is cut right before
                    // the character that did not fit.
                    const std::size_t cut = lastBreak > begin ? lastBreak : i;
                    Push(lines, begin, cut);
                    // The characters from the cut to `i` are measured again on the next line,
                    // without the spaces that would have indented it.
                    begin = cut;
                    while (begin < chars_.size() && IsSpace(chars_[begin].codepoint)) ++begin;
                    broke = true;
                    break;
                }
                x += a;
            }
            if (broke) continue;
            Push(lines, begin, i);
            if (i >= chars_.size()) break;
            begin = i + 1;  // past the '\n'
        }
        return lines;
    }

private:
    // The width is measured anew because the running total may include trailing spaces or
    // characters beyond the cut.
    void Push(std::vector<Line>& lines, std::size_t begin, std::size_t end) {
        std::size_t shown = end;
        while (shown > begin && IsSpace(chars_[shown - 1].codepoint)) --shown;
        lines.push_back({begin, shown, Width(begin, shown)});
    }

    Font& font_;
    const std::vector<RichText::Char>& chars_;
    int size_;
};

// Line steps count only between baselines; the ends add one ascent and descent. Three lines at
// height 20 with ascent 12 and descent -4 take 2 * 20 + 16 = 56.
float BlockHeight(const Font::Metrics& m, int lines, float lineHeight) {
    if (lines <= 0) return 0.0f;
    return static_cast<float>(lines - 1) * lineHeight + static_cast<float>(m.ascent - m.descent);
}

// Even a wrapped line can be too wide, when a single character exceeds the box, so the widths are
// checked as well as the height.
bool Fits(Font& font, const std::vector<RichText::Char>& chars, const TextSettings& s, int size) {
    Breaker breaker(font, chars, size);
    std::vector<Line> lines = breaker.Lines(s.width, s.wrap);
    const Font::Metrics m = font.GetMetrics(size);
    if (s.height > 0 && BlockHeight(m, static_cast<int>(lines.size()),
                                    static_cast<float>(m.lineSkip) * s.lineSpacing) > s.height)
        return false;
    if (s.width > 0) {
        for (const Line& l : lines) {
            if (static_cast<float>(l.width) > s.width) return false;
        }
    }
    return true;
}

}  // namespace

TextLayout TextLayout::Build(const TextSettings& s, std::string_view text) {
    TextLayout out;
    if (!s.font) return out;
    Font& font = *s.font;
    const std::vector<RichText::Char> chars = RichText::Parse(text, Color32::From(s.color), s.richText);
    // No characters means no lines or glyphs; the requested size is reported as given, without the
    // clamp below.
    if (chars.empty()) {
        out.fontSize_ = s.fontSize;
        return out;
    }

    int size = std::clamp(s.fontSize, 1, 512);
    if (s.bestFit && (s.width > 0 || s.height > 0)) {
        // A minimum above the maximum collapses the range to the maximum: 40 and 10 leave just
        // size 10.
        int lo = std::clamp(std::min(s.minSize, s.maxSize), 1, 512), hi = std::clamp(s.maxSize, lo, 512);
        int best = -1;
        // Binary search for the largest fitting size, which relies on smaller sizes fitting
        // whenever a larger one does. From 10 to 40 it tries 25 first, then 33 if that fits or 17
        // if not.
        while (lo <= hi) {
            const int mid = (lo + hi) / 2;
            if (Fits(font, chars, s, mid)) {
                best = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        if (best < 0) {
            out.overflowed_ = true;
            // Nothing fits, so the smallest size is used and the text may run past the box.
            best = std::clamp(std::min(s.minSize, s.maxSize), 1, 512);
        }
        size = best;
    }
    out.fontSize_ = size;

    Breaker breaker(font, chars, size);
    std::vector<Line> lines = breaker.Lines(s.width, s.wrap);
    const Font::Metrics m = font.GetMetrics(size);
    const float lineHeight = static_cast<float>(m.lineSkip) * s.lineSpacing;
    if (s.truncate && s.height > 0) {
        // Drops lines from the end until the rest fit; if even one line is too tall, none remain.
        std::size_t keep = lines.size();
        while (keep > 0 && BlockHeight(m, static_cast<int>(keep), lineHeight) > s.height) --keep;
        if (keep < lines.size()) {
            out.overflowed_ = true;
            lines.resize(keep);
        }
    }
    out.lineCount_ = static_cast<int>(lines.size());
    const float blockH = BlockHeight(m, out.lineCount_, lineHeight);

    const int column = static_cast<int>(s.alignment) % 3;  // left, centre, right
    const int row = static_cast<int>(s.alignment) / 3;     // upper, middle, lower
    // In a box 100 high, a block of 40 has its top at 100, 70 or 40. With height 0 the same
    // formulas give 0, 20 and 40, placing the block below, around or above the origin.
    const float top = row == 0 ? s.height : (row == 1 ? (s.height + blockH) * 0.5f : blockH);
    const float firstBaseline = top - static_cast<float>(m.ascent);

    float minX = 0, maxX = 0;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const Line& line = lines[k];
        const float lw = static_cast<float>(line.width);
        const float x0f = column == 0 ? 0.0f : (column == 1 ? (s.width - lw) * 0.5f : s.width - lw);
        // Adding 0.5 before the floor rounds halves upwards for negative positions too: -2.5
        // becomes -2.
        const int x0 = static_cast<int>(std::floor(x0f + 0.5f));
        const int baseline =
            static_cast<int>(std::floor(firstBaseline - static_cast<float>(k) * lineHeight + 0.5f));
        if (k == 0 || static_cast<float>(x0) < minX) minX = static_cast<float>(x0);
        if (k == 0 || static_cast<float>(x0) + lw > maxX) maxX = static_cast<float>(x0) + lw;
        int pen = x0;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            if (i > line.begin) pen += font.Kerning(chars[i - 1].codepoint, chars[i].codepoint, size);
            const Font::Glyph& g = font.GetGlyph(chars[i].codepoint, size);
            // A glyph without a page, or without an owner, has no picture but still moves the pen
            // below.
            if (g.page >= 0 && g.owner) {
                const std::shared_ptr<Texture2D>& page = g.owner->pages()[static_cast<std::size_t>(g.page)];
                // A glyph's page number counts in its owner's list, while the layout numbers only
                // the pages it uses. For a new page the index equals the old list length, so it
                // must be taken before the push.
                auto found = std::find(out.pages_.begin(), out.pages_.end(), page);
                const int pageIndex = static_cast<int>(found - out.pages_.begin());
                if (found == out.pages_.end()) out.pages_.push_back(page);
                const float pw = static_cast<float>(page->width()), ph = static_cast<float>(page->height());
                TextLayout::Glyph lg;
                lg.rect = {static_cast<float>(pen + g.offsetX), static_cast<float>(baseline + g.offsetY),
                           static_cast<float>(g.rect.width), static_cast<float>(g.rect.height)};
                lg.uv = {static_cast<float>(g.rect.x) / pw, static_cast<float>(g.rect.y) / ph,
                         static_cast<float>(g.rect.width) / pw, static_cast<float>(g.rect.height) / ph};
                lg.color = chars[i].color;
                lg.page = pageIndex;
                out.glyphs_.push_back(lg);
            }
            pen += g.advance;
        }
    }
    out.textRect_ = {minX, top - blockH, maxX - minX, blockH};
    return out;
}

}  // namespace engine
