// Clip rectangles, stencil masks and nine-slice drawing of the drawing API.
#include <gtest/gtest.h>

#include "engine/render/DrawContext.h"
#include "engine/render/NineSlice.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

namespace {

using namespace engine;

constexpr Color32 kBlack{0, 0, 0, 255};
constexpr Color32 kRed{255, 0, 0, 255};

// Where in a row the target is red.
std::string Row(const RenderTexture& t, int y) {
    // One character per pixel. The match is exact in all four channels, so white, black and any
    // blended red count as '.'.
    std::string s;
    for (int x = 0; x < t.width(); ++x) s += t.GetPixel32(x, y) == kRed ? '#' : '.';
    return s;
}

TEST(DrawContext, ClipRectanglesNest) {
    RenderTexture t(10, 1);
    t.Clear(kBlack);
    DrawContext ctx(t);
    // Starts at x = 2 and is 6 wide, so it covers 2..7. The next one asks for 5..8, and the
    // overlap of the two is 5..7.
    ctx.PushClipRect({2, 0, 6, 1});
    ctx.PushClipRect({5, 0, 4, 1});  // cut to 5..7
    ctx.FillRect({0, 0, 10, 1}, Color::Red());
    EXPECT_EQ(Row(t, 0), ".....###..");
    ctx.PopClipRect();
    // Popping brings back the outer 2..7. Clear on the context obeys the clip, unlike a clear of
    // the whole texture, so pixels 0, 1, 8 and 9 stay black.
    ctx.Clear(Color::Red());
    EXPECT_EQ(Row(t, 0), "..######..");
    ctx.PopClipRect();
    ctx.PopClipRect();  // one too many: logged, the target stays whole
    EXPECT_EQ(ctx.clipRect(), (RectInt{0, 0, 10, 1}));
}

TEST(DrawContext, MasksShowContentOnlyInsideTheirShapeAndNest) {
    RenderTexture t(12, 1);
    t.Clear(kBlack);
    DrawContext ctx(t);
    // The order matters: what is drawn between BeginMask and EndMaskShape defines the shape, what
    // follows is limited to it, and PopMask ends the mask. Nested masks are popped innermost
    // first.
    ctx.BeginMask();
    ctx.FillRect({2, 0, 8, 1}, Color::White());  // shape 2..9, not drawn
    ctx.EndMaskShape();
    EXPECT_EQ(Row(t, 0), "............");
    ctx.BeginMask();
    ctx.FillRect({6, 0, 6, 1}, Color::White());  // inner shape 6..11, only 6..9 inside the outer
    ctx.EndMaskShape();
    // Filling the whole row makes the allowed region visible: whatever turns red is inside both
    // masks.
    ctx.FillRect({0, 0, 12, 1}, Color::Red());
    EXPECT_EQ(Row(t, 0), "......####..");
    ctx.PopMask();
    // Wipes the red of the previous stage, which would otherwise pass for new drawing. The outer
    // mask must survive clearing the colours, as the next fill shows.
    t.Clear(kBlack);
    ctx.FillRect({0, 0, 12, 1}, Color::Red());
    EXPECT_EQ(Row(t, 0), "..########..") << "back to the outer mask";
    ctx.PopMask();
    t.Clear(kBlack);
    ctx.FillRect({0, 0, 12, 1}, Color::Red());
    EXPECT_EQ(Row(t, 0), "############") << "no mask left";
    // Two masks were begun and two popped, so the depth is back where it started.
    EXPECT_EQ(ctx.maskDepth(), 0);
}

TEST(DrawContext, MaskShapesUseTheirAlphaCutoffAndMayShow) {
    auto shape = std::make_shared<Texture2D>(4, 1);
    // Two values on either side of the 0.5 cutoff used below: 20 / 255 is about 0.08 and falls
    // outside, 200 / 255 is about 0.78 and falls inside.
    const std::uint8_t alphas[] = {0, 20, 200, 255};
    for (int x = 0; x < 4; ++x) shape->SetPixel32(x, 0, {255, 0, 0, alphas[x]});
    shape->Apply();
    // Point sampling gives every pixel the alpha of one texel; mixing neighbours would blur which
    // pixels pass the cutoff.
    shape->filterMode = FilterMode::Point;
    RenderTexture t(4, 1);
    t.Clear(kBlack);
    DrawContext ctx(t);
    // The first argument asks for the shape itself to be drawn, and the second is the alpha
    // cutoff. The masks in the test above use the defaults, which draw nothing.
    ctx.BeginMask(true, 0.5f);
    ctx.DrawTexture(shape.get(), {0, 0, 4, 1}, {0, 0, 1, 1}, Color::White(), BlendMode::Opaque);
    ctx.EndMaskShape();
    // Checked on the last pixel because its alpha is 255: an opaque draw stores the source alpha,
    // so only a fully opaque red texel equals kRed.
    EXPECT_EQ(t.GetPixel32(3, 0), kRed) << "the shape is drawn when asked to show";
    t.Clear(kBlack);
    ctx.FillRect({0, 0, 4, 1}, Color::Red());
    EXPECT_EQ(Row(t, 0), "..##");
    ctx.PopMask();
}

TEST(NineSlice, CornersKeepTheirSizeAndTheMiddleStretches) {
    // Borders are listed left, bottom, right, top. In the first case the middle is 100 - 10 - 20 =
    // 70 wide. In the second the side borders need 40 of 20, so both are halved to 5 and 15, the
    // middle column vanishes and 2 x 3 = 6 cells remain.
    struct Case {
        Rect dest;
        NineSlice::Border border;
        int cells;
        float leftWidth, middleWidth, bottomHeight;
    };
    const Case cases[] = {
        {{0, 0, 100, 60}, {10, 5, 20, 15}, 9, 10, 70, 5},
        {{0, 0, 20, 60}, {10, 5, 30, 15}, 6, 5, 0, 5},      // too narrow: borders shrink 10:30 to fit 20
        {{0, 0, 100, 60}, {0, 0, 0, 0}, 1, 100, 100, 60},   // no border: one cell
        {{10, 10, 50, 50}, {10, 0, 10, 0}, 3, 10, 30, 50},  // left, middle and right only
    };
    for (const Case& c : cases) {
        int count = 0;
        auto cells = NineSlice::Build(c.dest, c.border, {0, 0, 1, 1}, {0.1f, 0.1f, 0.1f, 0.1f}, count);
        EXPECT_EQ(count, c.cells);
        EXPECT_FLOAT_EQ(cells[0].position.width, c.leftWidth);
        EXPECT_FLOAT_EQ(cells[0].position.height, c.bottomHeight);
        // Cells run row by row from the bottom left, so cell 1 is the middle one only if there is
        // a middle column. With a single cell, or a middle shrunk to nothing, there is nothing to
        // compare.
        if (count >= 3 && c.middleWidth > 0) {
            EXPECT_FLOAT_EQ(cells[1].position.width, c.middleWidth);
        }
        // Adding up the areas catches gaps and overlaps that the checks of single cells would
        // miss; the first case must give 100 x 60 = 6000.
        float area = 0;
        for (int i = 0; i < count; ++i)
            area += cells[static_cast<std::size_t>(i)].position.width *
                    cells[static_cast<std::size_t>(i)].position.height;
        EXPECT_FLOAT_EQ(area, c.dest.width * c.dest.height) << "the cells tile the destination";
    }
    // Texture coordinates of the corners follow the picture's border.
    int count = 0;
    // The picture is the right half of a texture, so cell 0 starts at u = 0.5 and not at 0. Cell 8
    // is the top right corner and must end at v = 1.
    auto cells = NineSlice::Build({0, 0, 100, 100}, {10, 10, 10, 10}, {0.5f, 0, 0.5f, 1},
                                  {0.1f, 0.2f, 0.1f, 0.2f}, count);
    EXPECT_FLOAT_EQ(cells[0].uv.x, 0.5f);
    EXPECT_FLOAT_EQ(cells[0].uv.width, 0.1f);
    EXPECT_FLOAT_EQ(cells[8].uv.yMax(), 1.0f);
    EXPECT_FLOAT_EQ(cells[8].uv.height, 0.2f);
}

TEST(NineSlice, SlicedDrawKeepsCornerPixels) {
    // 6 x 6 picture: a 2-pixel red frame around white; sliced to 20 x 10 the frame stays 2 wide.
    auto tex = std::make_shared<Texture2D>(6, 6, Color32{255, 255, 255, 255});
    for (int i = 0; i < 6; ++i) {
        // Paints rows and columns 0, 1, 4 and 5, which leaves the 2 x 2 white centre at 2..3.
        for (int k : {0, 1, 4, 5}) {
            tex->SetPixel32(i, k, kRed);
            tex->SetPixel32(k, i, kRed);
        }
    }
    tex->Apply();
    tex->filterMode = FilterMode::Point;
    RenderTexture t(20, 10);
    t.Clear(kBlack);
    // The border is given twice: 2 units on the target and 2/6 of the texture, which is the same 2
    // pixels of the picture. Corners are therefore drawn one to one.
    DrawContext(t).DrawSliced(tex.get(), {0, 0, 20, 10}, {2, 2, 2, 2}, {0, 0, 1, 1},
                              {2.0f / 6, 2.0f / 6, 2.0f / 6, 2.0f / 6});
    EXPECT_EQ(Row(t, 5), "##................##");
    EXPECT_EQ(Row(t, 0), "####################");
    // Row 2 is the first above the bottom frame, so a frame drawn one row too thick shows up here.
    EXPECT_EQ(Row(t, 2), "##................##");
}

}  // namespace
