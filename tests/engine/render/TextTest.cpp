// Colour tags, fonts and their fallback, and the layout of text (wrapping, alignment, best fit).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Logger.h"
#include "engine/render/Font.h"
#include "engine/render/RichText.h"
#include "engine/render/TextLayout.h"
#include "engine/render/Texture2D.h"
#include "support/EngineHarness.h"

namespace {

using namespace engine;

// Checks the way from tagged text to placed glyphs: RichText turns a string into coloured
// characters, Font supplies advances and glyph pictures, and TextLayout::Build combines them under
// a TextSettings. The layout tests share a fixture that loads one font from the fixtures, and they
// derive box sizes from its measurements where line breaks depend on them. Rectangles have y
// pointing up, so a lower line has a smaller y. The last tests cover fonts that cannot be loaded
// and end up on the default file.
const std::filesystem::path kRoot = std::filesystem::path(RV_TEST_FIXTURES) / "render";
constexpr Color32 kBase{10, 20, 30, 255};

// Drops the colours so that the shown text can be compared with one literal.
std::u32string Codepoints(const std::vector<RichText::Char>& chars) {
    std::u32string s;
    for (const auto& c : chars) s += c.codepoint;
    return s;
}

TEST(RichText, ColourTags) {
    const Color32 red{255, 0, 0, 255}, blue{0, 0, 255, 255};
    struct Case {
        std::string text;
        std::u32string shown;
        std::vector<Color32> colors;  // per shown character
    };
    // An accepted tag vanishes from the shown text, while a refused one stays as ordinary
    // characters in the base colour. "</color>x" thus shows 8 + 1 = 9 characters and
    // "<color=bogus>x" 13 + 1 = 14. In #00FF0080 the last pair is alpha, 0x80 = 128. Closing an
    // inner tag returns to the colour around it, which is why 'c' is red again.
    const Case cases[] = {
        {"ab", U"ab", {kBase, kBase}},
        {"<color=red>a</color>b", U"ab", {red, kBase}},
        {"<color=#00FF0080>x</color>", U"x", {{0, 255, 0, 128}}},
        {"<color=#0000ff>x", U"x", {blue}},  // open to the end
        {"<color=red>a<color=blue>b</color>c</color>d", U"abcd", {red, blue, red, kBase}},
        {"<color=\"yellow\">y</color>", U"y", {{255, 255, 0, 255}}},
        {"<color=RED>r</color>", U"r", {red}},
        {"</color>x", U"</color>x", std::vector<Color32>(9, kBase)},
        {"<color=bogus>x", U"<color=bogus>x", std::vector<Color32>(14, kBase)},
        {"<color=#12345>x", U"<color=#12345>x", std::vector<Color32>(15, kBase)},
        {"<b>x</b>", U"<b>x</b>", std::vector<Color32>(8, kBase)},
        {"你<color=red>好</color>", U"你好", {kBase, red}},
    };
    for (const Case& c : cases) {
        auto chars = RichText::Parse(c.text, kBase);
        EXPECT_EQ(Codepoints(chars), c.shown) << c.text;
        // Must stop the test on a mismatch, because the loop below indexes both lists with the
        // same i.
        ASSERT_EQ(chars.size(), c.colors.size()) << c.text;
        for (std::size_t i = 0; i < chars.size(); ++i)
            EXPECT_EQ(chars[i].color, c.colors[i]) << c.text << " at " << i;
    }
    // With the last argument false, tags are not interpreted and come out as written.
    EXPECT_EQ(Codepoints(RichText::Parse("<color=red>a</color>", kBase, false)), U"<color=red>a</color>");
    // Strip removes the tags but leaves placeholders such as {0} alone.
    EXPECT_EQ(RichText::Strip("<color=red>{0}</color> left"), "{0} left");
}

TEST(RichText, MalformedUtf8BecomesReplacementCharacters) {
    // The literal is split because a hex escape takes every hex digit after it, and 'b' is one. E4
    // BD begins a three-byte character that is cut short; both bytes together become one
    // replacement character and 'b' survives.
    const std::string bad = std::string("a\xE4\xBD") + "b\xFF";
    EXPECT_EQ(Codepoints(RichText::Parse(bad, kBase)), U"a\uFFFDb\uFFFD");
    // C0 AF is a two-byte spelling of '/', which must not be decoded as a slash.
    EXPECT_EQ(Codepoints(RichText::Parse("\xC0\xAF", kBase)), U"\uFFFD") << "overlong forms are refused";
}

class TextLayoutTest : public testing::Test {
protected:
    TextLayoutTest() : db_(kRoot), font_(Font::Load(db_, "Font/Main")) {}

    // A width or height of 0 means no limit in that direction. Tests that call Advance or
    // GetMetrics pass 20 as well, so their numbers match this font size.
    TextSettings Settings(float width = 0, float height = 0) const {
        TextSettings s;
        s.font = font_;
        s.fontSize = 20;
        s.width = width;
        s.height = height;
        return s;
    }
    // Declared before font_, because members are initialised in declaration order and font_ is
    // loaded through db_.
    AssetDatabase db_;
    std::shared_ptr<Font> font_;
};

TEST_F(TextLayoutTest, BothScriptsRender) {
    ASSERT_TRUE(font_->valid());
    TextLayout l = TextLayout::Build(Settings(), "Ag 中文");
    ASSERT_EQ(l.glyphs().size(), 4u) << "the space has no picture";
    for (const TextLayout::Glyph& g : l.glyphs()) {
        EXPECT_GT(g.rect.width, 4);
        EXPECT_GT(g.rect.height, 4);
        // The picture in the page holds coverage.
        const auto& page = *l.pages()[static_cast<std::size_t>(g.page)];
        // Counts pixels more than half covered. The uv is a fraction of the page, so multiplying
        // by the page size gives the glyph's first pixel, and x and y step through its picture
        // from there.
        int covered = 0;
        for (int y = 0; y < static_cast<int>(g.rect.height); ++y) {
            for (int x = 0; x < static_cast<int>(g.rect.width); ++x) {
                covered += page.GetPixel32(static_cast<int>(g.uv.x * page.width()) + x,
                                           static_cast<int>(g.uv.y * page.height()) + y)
                               .a > 128;
            }
        }
        EXPECT_GT(covered, 6);
    }
    // 'g' reaches below the baseline, 'A' does not.
    EXPECT_LT(l.glyphs()[1].rect.y, l.glyphs()[0].rect.y);
}

TEST_F(TextLayoutTest, WrapsAtSpacesAndBetweenCjkCharacters) {
    // Widths are built from the font's own advances, so the expected breaks do not rest on fixed
    // pixel numbers.
    const int space = font_->Advance(U' ', 20), a = font_->Advance(U'a', 20), zh = font_->Advance(U'中', 20);
    struct Case {
        std::string text;
        float width;
        int lines;
    };
    // "aaa aaa" needs 6 a and one space, so 7 a and a space hold two words, while three need 9 a
    // and two spaces. Ten letters in a box of 3 a split as 3 + 3 + 3 + 1, four lines. Two newlines
    // in a row leave an empty line that counts.
    const Case cases[] = {
        {"aaa aaa aaa", static_cast<float>(7 * a + space), 2},  // two words fit, not three
        {"aaa aaa aaa", static_cast<float>(11 * a + 2 * space), 1},
        {"aaaaaaaaaa", static_cast<float>(3 * a), 4},  // a word wider than the box breaks anywhere
        {"中文中文中文", static_cast<float>(3 * zh), 2},
        {"中文\n中文", 0, 2},
        {"中文\n\n中文", 0, 3},
    };
    for (const Case& c : cases) {
        TextLayout l = TextLayout::Build(Settings(c.width, 0), c.text);
        EXPECT_EQ(l.lineCount(), c.lines) << c.text << " in " << c.width;
        // Width 0 sets no limit, so there is nothing to compare with.
        if (c.width > 0) {
            EXPECT_LE(l.textRect().width, std::max(c.width, static_cast<float>(a))) << c.text;
        }
    }
    // Closing punctuation never starts a line: "文" goes down with the comma after it.
    TextLayout l = TextLayout::Build(Settings(static_cast<float>(2 * zh + 2), 0), "中文，中文");
    // Two characters fit on a line, which gives 中, then 文 with the comma, then 中文: glyph 0, glyphs
    // 1 and 2, glyphs 3 and 4.
    ASSERT_EQ(l.lineCount(), 3);
    ASSERT_EQ(l.glyphs().size(), 5u);
    // These are bottoms of glyph pictures, not baselines, so they differ a little within a line.
    // Hence the tolerance of 6 there and a gap above 15 between lines.
    const auto bottom = [&](std::size_t i) { return l.glyphs()[i].rect.y; };
    EXPECT_GT(bottom(0), bottom(1) + 15);
    EXPECT_NEAR(bottom(1), bottom(2), 6) << "the comma keeps to the line of the character before it";
    EXPECT_GT(bottom(2), bottom(3) + 15);
}

TEST_F(TextLayoutTest, AlignsInsideTheBox) {
    const float w = 400, h = 200;
    for (int anchor = 0; anchor < 9; ++anchor) {
        TextSettings s = Settings(w, h);
        s.alignment = static_cast<TextAnchor>(anchor);
        TextLayout l = TextLayout::Build(s, "Hello");
        const Rect r = l.textRect();
        // Anchors count row by row from the top left: 5 gives column 2 and row 1, right and
        // middle.
        const int column = anchor % 3, row = anchor / 3;
        const float expectX = column == 0 ? 0 : (column == 1 ? (w - r.width) / 2 : w - r.width);
        // The top edge is measured from the bottom of the box. In the middle row, text 20 high in
        // a box of 200 has its top at (200 + 20) / 2 = 110.
        const float expectTop = row == 0 ? h : (row == 1 ? (h + r.height) / 2 : r.height);
        EXPECT_NEAR(r.x, expectX, 1.0f) << "anchor " << anchor;
        EXPECT_NEAR(r.yMax(), expectTop, 1.0f) << "anchor " << anchor;
    }
    // Without a box the alignment places the text about the origin.
    TextSettings s = Settings();
    s.alignment = TextAnchor::MiddleCenter;
    const Rect r = TextLayout::Build(s, "Hello").textRect();
    EXPECT_NEAR(r.center().x, 0, 1.0f);
    EXPECT_NEAR(r.center().y, 0, 1.0f);
}

TEST_F(TextLayoutTest, BestFitTakesTheLargestSizeThatFits) {
    const std::string text = "Best fit shrinks long text until it fits its box";
    TextSettings s = Settings(300, 60);
    s.bestFit = true;
    s.minSize = 8;
    s.maxSize = 60;
    TextLayout fitted = TextLayout::Build(s, text);
    const int size = fitted.fontSize();
    // Strictly between the limits, so the size comes from the search and not from minSize or
    // maxSize.
    EXPECT_GT(size, 8);
    EXPECT_LT(size, 60);
    EXPECT_FALSE(fitted.overflowed());
    EXPECT_LE(fitted.textRect().height, 60.0f);
    // Same box and text with the search off and the size one step up; being too tall there shows
    // that the found size was the largest.
    TextSettings bigger = s;
    bigger.bestFit = false;
    bigger.fontSize = size + 1;
    EXPECT_GT(TextLayout::Build(bigger, text).textRect().height, 60.0f) << "one size larger no longer fits";

    s.maxSize = 12;
    EXPECT_EQ(TextLayout::Build(s, text).fontSize(), 12) << "at most maxSize";
    // Too low even for the smallest size: the layout stays at minSize and reports the overflow
    // instead of shrinking further.
    s.height = 5;
    TextLayout tooSmall = TextLayout::Build(s, text);
    EXPECT_EQ(tooSmall.fontSize(), 8);
    EXPECT_TRUE(tooSmall.overflowed());
}

TEST_F(TextLayoutTest, LineSpacingAndTruncation) {
    TextSettings s = Settings();
    TextLayout single = TextLayout::Build(s, "a\nb");
    s.lineSpacing = 2;
    TextLayout doubled = TextLayout::Build(s, "a\nb");
    // First line minus second is positive because y points up. Both letters rest on the baseline,
    // so the difference is close to the line step.
    const float gap1 = single.glyphs()[0].rect.y - single.glyphs()[1].rect.y;
    const float gap2 = doubled.glyphs()[0].rect.y - doubled.glyphs()[1].rect.y;
    EXPECT_NEAR(gap2, 2 * gap1, 1.0f);

    // One and a half lines high: the first line fits, the second would need two, so truncation
    // keeps one.
    TextSettings t = Settings(0, static_cast<float>(font_->GetMetrics(20).lineSkip) * 1.5f);
    t.truncate = true;
    TextLayout cut = TextLayout::Build(t, "a\nb\nc");
    EXPECT_EQ(cut.lineCount(), 1);
    EXPECT_TRUE(cut.overflowed());
}

TEST_F(TextLayoutTest, GlyphsAreRenderedOncePerSize) {
    const Font::Glyph& first = font_->GetGlyph(U'字', 24);
    const Font::Glyph& again = font_->GetGlyph(U'字', 24);
    // Compares addresses: the second request must return the stored glyph, not an equal copy.
    EXPECT_EQ(&first, &again);
    const Font::Glyph& other = font_->GetGlyph(U'字', 25);
    // Another size needs its own place, a different rectangle or a different page.
    EXPECT_FALSE(other.rect == first.rect && other.page == first.page);
    TextLayout a = TextLayout::Build(Settings(), "same text");
    TextLayout b = TextLayout::Build(Settings(), "same text");
    ASSERT_EQ(a.glyphs().size(), b.glyphs().size());
    // Equal uvs mean that both layouts draw the same stored pictures.
    for (std::size_t i = 0; i < a.glyphs().size(); ++i) EXPECT_EQ(a.glyphs()[i].uv, b.glyphs()[i].uv);
}

TEST(Font, MissingFontFallsBackToTheDefaultLoggedOnce) {
    AssetDatabase db(kRoot);
    int lines = 0;
    auto id =
        Logger::Instance().messageReceived.Connect([&](const std::string& m, const std::string&, LogType) {
            lines += m.find("Font/Nowhere") != std::string::npos;
        });
    auto a = Font::Load(db, "Font/Nowhere");
    auto b = Font::Load(db, "Font/Nowhere");
    db.ReleaseUnused();
    // Dropping both handles before the third load checks that the message does not come back once
    // the test holds no font.
    a.reset();
    b.reset();
    auto c = Font::Load(db, "Font/Nowhere");
    // Disconnected before the ASSERT below, which returns on failure and would leave a handler
    // that refers to the dead local counter.
    Logger::Instance().messageReceived.Disconnect(id);
    EXPECT_EQ(lines, 1);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->file(), Font::kDefaultFile);
    EXPECT_TRUE(c->valid());
    EXPECT_FALSE(TextLayout::Build({c, 20}, "中文 text").glyphs().empty());
}

TEST(Font, DescriptionsAndBrokenFiles) {
    testing_support::TempDir dir;
    // Three ways to fail: a description naming an absent file, one that does not parse, and a font
    // file without font data. Each load still returns a font, on the default file, rather than
    // null.
    dir.Write("Font/Relative.font.json", R"({"file": "../Files/none.ttf"})");
    dir.Write("Font/NotJson.font.json", "{");
    dir.Write("Font/Broken.ttf", "not a font");
    AssetDatabase db(dir.path());
    for (const char* name : {"Font/Relative", "Font/NotJson", "Font/Broken"}) {
        auto f = Font::Load(db, name);
        ASSERT_NE(f, nullptr) << name;
        EXPECT_EQ(f->file(), Font::kDefaultFile) << name << " falls back";
    }
    AssetDatabase fixtures(kRoot);
    EXPECT_EQ(Font::Load(fixtures, "Font/Main")->file(), "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc");
}

}  // namespace
