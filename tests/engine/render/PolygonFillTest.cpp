// Polygon fills of the software rasterizer: the same pixel coverage as triangles, the two fill rules
// on crossing contours and holes, texturing through a map, and the clip, stencil and bad input.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/render/DrawContext.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

namespace {

using namespace engine;

using Contour = std::vector<Vector2>;
using Contours = std::vector<Contour>;

constexpr Color32 kBlack{0, 0, 0, 255};
constexpr Color32 kWhite{255, 255, 255, 255};

DrawVertex P(Vector2 p, Color32 c) {
    return {p, {0, 0}, c};
}

int Count(const RenderTexture& t, Color32 c) {
    int n = 0;
    for (Color32 p : t.pixels()) n += p == c;
    return n;
}

Contour Rectangle(float x0, float y0, float x1, float y1, bool clockwise = false) {
    if (clockwise) return {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

Contour Reversed(Contour c) {
    return {c.rbegin(), c.rend()};
}

// A polygon that every ray from `centre` leaves once: random radii at increasing angles less than
// half a turn apart (so at least four points). It is concave in places, and the fan of triangles from
// the centre is a triangulation of it.
Contour StarShaped(std::mt19937& random, Vector2 centre, int points) {
    std::uniform_real_distribution<float> radius(3.0f, 27.0f), jitter(0.1f, 0.9f);
    Contour out;
    const float step = 6.2831853f / static_cast<float>(points);
    for (int i = 0; i < points; ++i) {
        const float a = (static_cast<float>(i) + jitter(random)) * step, r = radius(random);
        out.push_back({centre.x + r * std::cos(a), centre.y + r * std::sin(a)});
    }
    return out;
}

std::string Diff(const RenderTexture& a, const RenderTexture& b) {
    int differing = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.GetPixel32(x, y) == b.GetPixel32(x, y)) continue;
            if (differing++ == 0) {
                firstX = x;
                firstY = y;
            }
        }
    }
    if (differing == 0) return {};
    return std::to_string(differing) + " pixels differ, first at " + std::to_string(firstX) + "," +
           std::to_string(firstY);
}

// A polygon fill covers exactly the pixels of a triangulation of it, each once: the pixel-centre rule
// and its edge convention are the triangles'. Checked with translucent colour, so a pixel drawn twice
// would show, over random concave polygons in both orientations, at positions off the pixel grid.
TEST(PolygonFill, APolygonCoversThePixelsOfItsTriangulationOnce) {
    std::mt19937 random(1234);
    std::uniform_real_distribution<float> place(28.0f, 36.0f);
    const Color32 half{255, 255, 255, 128};
    const Color32 once{128, 128, 128, 255};
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        const Vector2 centre{place(random), place(random)};
        Contour polygon = StarShaped(random, centre, 4 + round % 13);
        if (round % 2 == 1) polygon = Reversed(polygon);
        RenderTexture filled(64, 64), fan(64, 64);
        filled.Clear(kBlack);
        fan.Clear(kBlack);
        Rasterizer(filled).FillPolygon({}, nullptr, Contours{polygon},
                                       round % 3 == 0 ? FillRule::EvenOdd : FillRule::NonZero, {}, half);
        Rasterizer triangles(fan);
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            triangles.DrawTriangle({}, nullptr, P(centre, half), P(polygon[i], half),
                                   P(polygon[(i + 1) % polygon.size()], half));
        }
        EXPECT_EQ(Diff(filled, fan), "");
        EXPECT_EQ(Count(filled, kBlack) + Count(filled, once), 64 * 64) << "every pixel blended at most once";
        EXPECT_GT(Count(filled, once), 0);
    }
}

// The fill rules on a frame (a hole either way round), a self-crossing star and nested squares.
TEST(PolygonFill, TheFillRuleDecidesCrossingsAndHoles) {
    const Contour outer = Rectangle(4, 4, 44, 44);
    const Contour hole = Rectangle(14, 14, 34, 34);
    // A pentagram drawn in one stroke: its middle is wound twice.
    Contour star;
    for (int i = 0; i < 5; ++i) {
        const float a = 1.5707963f + static_cast<float>(i) * 2.5132741f;  // 144 degrees on
        star.push_back({24.0f + 20.0f * std::cos(a), 24.0f + 20.0f * std::sin(a)});
    }
    struct Case {
        const char* what;
        Contours contours;
        FillRule rule;
        int filled;           // pixels
        bool middle, corner;  // whether (24, 24) and (6, 6) are filled
    };
    const Case cases[] = {
        {"frame, hole the other way, non-zero",
         {outer, Reversed(hole)},
         FillRule::NonZero,
         1200,
         false,
         true},
        {"frame, hole the other way, even-odd",
         {outer, Reversed(hole)},
         FillRule::EvenOdd,
         1200,
         false,
         true},
        {"frame, hole the same way, even-odd", {outer, hole}, FillRule::EvenOdd, 1200, false, true},
        {"frame, hole the same way, non-zero: wound twice",
         {outer, hole},
         FillRule::NonZero,
         1600,
         true,
         true},
        {"clockwise frame", {Reversed(outer), hole}, FillRule::NonZero, 1200, false, true},
        {"star, non-zero", {star}, FillRule::NonZero, -1, true, false},
        {"star, even-odd", {star}, FillRule::EvenOdd, -1, false, false},
        {"three nested squares, even-odd",
         {outer, hole, Rectangle(20, 20, 28, 28)},
         FillRule::EvenOdd,
         1264,
         true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RenderTexture target(48, 48);
        target.Clear(kBlack);
        Rasterizer(target).FillPolygon({}, nullptr, c.contours, c.rule, {}, kWhite);
        if (c.filled >= 0) {
            EXPECT_EQ(Count(target, kWhite), c.filled);
        }
        EXPECT_EQ(target.GetPixel32(24, 24) == kWhite, c.middle);
        EXPECT_EQ(target.GetPixel32(6, 6) == kWhite, c.corner);
    }
    // The star's five tips are filled under either rule, and its middle only once more under non-zero.
    RenderTexture nonZero(48, 48), evenOdd(48, 48);
    nonZero.Clear(kBlack);
    evenOdd.Clear(kBlack);
    Rasterizer(nonZero).FillPolygon({}, nullptr, Contours{star}, FillRule::NonZero, {}, kWhite);
    Rasterizer(evenOdd).FillPolygon({}, nullptr, Contours{star}, FillRule::EvenOdd, {}, kWhite);
    EXPECT_EQ(nonZero.GetPixel32(24, 41), kWhite);
    EXPECT_EQ(evenOdd.GetPixel32(24, 41), kWhite);
    EXPECT_GT(Count(nonZero, kWhite) - Count(evenOdd, kWhite), 100) << "the pentagon in the middle";
}

// Texture coordinates come from a map of target pixels: here the 2 x 2 picture is laid over the square
// (8, 8)..(24, 24), and an L-shaped fill shows three of its quadrants.
TEST(PolygonFill, TexturesAreSampledThroughTheMapAndTinted) {
    auto picture = std::make_shared<Texture2D>(2, 2);
    const Color32 red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255}, grey{90, 90, 90, 255};
    picture->SetPixel32(0, 0, red);
    picture->SetPixel32(1, 0, green);
    picture->SetPixel32(0, 1, blue);
    picture->SetPixel32(1, 1, grey);
    picture->Apply();
    picture->filterMode = FilterMode::Point;
    const Affine2D pixelToUv{1.0f / 16, 0, 0, 1.0f / 16, -0.5f, -0.5f};
    const Contour l{{8, 8}, {24, 8}, {24, 16}, {16, 16}, {16, 24}, {8, 24}};
    RenderTexture target(32, 32);
    target.Clear(kBlack);
    Rasterizer(target).FillPolygon({}, picture.get(), Contours{l}, FillRule::NonZero, pixelToUv, kWhite);
    EXPECT_EQ(target.GetPixel32(10, 10), red);
    EXPECT_EQ(target.GetPixel32(22, 10), green);
    EXPECT_EQ(target.GetPixel32(10, 22), blue);
    EXPECT_EQ(target.GetPixel32(22, 22), kBlack) << "the notch of the L";
    EXPECT_EQ(Count(target, kBlack), 32 * 32 - 192);

    target.Clear(kBlack);
    Rasterizer(target).FillPolygon({}, picture.get(), Contours{l}, FillRule::NonZero, pixelToUv,
                                   Color32{255, 255, 255, 128});
    EXPECT_EQ(target.GetPixel32(10, 10), (Color32{128, 0, 0, 255})) << "the colour multiplies the texels";
}

TEST(PolygonFill, ClipStencilAndBadContours) {
    const Contour frame = Rectangle(0, 0, 10, 10);
    {
        RenderTexture target(10, 10);
        target.Clear(kBlack);
        Rasterizer::State s;
        s.clip = {2, 3, 4, 5};
        Rasterizer(target).FillPolygon(s, nullptr, Contours{frame}, FillRule::NonZero, {}, kWhite);
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 10; ++x)
                EXPECT_EQ(target.GetPixel32(x, y) == kWhite, s.clip.Contains(x, y)) << x << "," << y;
        }
    }
    {
        // Pixels whose stencil is 1 only.
        RenderTexture target(4, 1);
        target.Clear(kBlack);
        target.stencil()[1] = 1;
        target.stencil()[2] = 1;
        Rasterizer::State s;
        s.stencil.compare = StencilState::Compare::Equal;
        s.stencil.ref = 1;
        Rasterizer(target).FillPolygon(s, nullptr, Contours{Rectangle(0, 0, 4, 1)}, FillRule::NonZero, {},
                                       kWhite);
        EXPECT_EQ(target.GetPixel32(0, 0), kBlack);
        EXPECT_EQ(target.GetPixel32(1, 0), kWhite);
        EXPECT_EQ(target.GetPixel32(2, 0), kWhite);
        EXPECT_EQ(target.GetPixel32(3, 0), kBlack);
    }
    RenderTexture target(8, 8);
    target.Clear(kBlack);
    Rasterizer r(target);
    const Contours bad[] = {
        {},
        {{}},
        {{{1, 1}, {6, 6}}},                                   // two points are no area
        {{{1, 1}, {6, 6}, {3, 3}}},                           // a line
        {Rectangle(1, 1, 6, 6), {{NAN, 0}, {4, 0}, {0, 4}}},  // one bad point spoils the fill
        {{{1e9f, 1e9f}, {-1e9f, 1e9f}, {0, 2e9f}}},           // far away
        {{{0, 0}, {8, 0}, {8, 8}, {0, 8}, {0, 0}}, {}},       // a repeated point and an empty contour: drawn
    };
    for (std::size_t i = 0; i + 1 < std::size(bad); ++i) {
        r.FillPolygon({}, nullptr, bad[i], FillRule::NonZero, {}, kWhite);
        EXPECT_EQ(Count(target, kBlack), 64) << i;
    }
    r.FillPolygon({}, nullptr, bad[std::size(bad) - 1], FillRule::NonZero, {}, kWhite);
    EXPECT_EQ(Count(target, kWhite), 64);
}

// Through the draw context: a polygon can be a mask's shape, and the mask covers only the filled part.
TEST(PolygonFill, APolygonShapesAMask) {
    RenderTexture target(48, 48);
    target.Clear(kBlack);
    DrawContext context(target);
    context.BeginMask();
    context.FillPolygon(nullptr, Contours{Rectangle(4, 4, 44, 44), Rectangle(14, 14, 34, 34, true)},
                        FillRule::NonZero, {}, Color::White());
    context.EndMaskShape();
    context.FillRect({0, 0, 48, 48}, Color::Red());
    context.PopMask();
    EXPECT_EQ(Count(target, Color32{255, 0, 0, 255}), 1200);
    EXPECT_EQ(target.GetPixel32(24, 24), kBlack) << "the hole stays out of the mask";
    EXPECT_EQ(target.GetPixel32(6, 6), (Color32{255, 0, 0, 255}));
    for (int i = 0; i < 48 * 48; ++i) ASSERT_EQ(target.stencil()[i], 0) << "popping the mask clears it";
}

// Opacity fades whatever is drawn after it: quads, triangles and polygons alike.
TEST(PolygonFill, ContextOpacityFadesEveryDraw) {
    RenderTexture target(12, 4);
    target.Clear(kBlack);
    DrawContext context(target);
    context.SetOpacity(0.5f);
    context.FillRect({0, 0, 4, 4}, Color::White());
    const DrawVertex triangle[3] = {P({4, 0}, kWhite), P({8, 0}, kWhite), P({4, 4}, kWhite)};
    context.DrawTriangles(nullptr, triangle, {});
    context.FillPolygon(nullptr, Contours{Rectangle(8, 0, 12, 4)}, FillRule::NonZero, {}, Color::White());
    const Color32 half{128, 128, 128, 255};
    EXPECT_EQ(target.GetPixel32(1, 1), half);
    EXPECT_EQ(target.GetPixel32(5, 1), half);
    EXPECT_EQ(target.GetPixel32(10, 1), half);
    context.SetOpacity(1.0f);
    context.FillRect({0, 0, 4, 4}, Color::White());
    EXPECT_EQ(target.GetPixel32(1, 1), kWhite);
}

}  // namespace
