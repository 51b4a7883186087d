// Triangle coverage, texture sampling, blending and the stencil of the software rasterizer.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <tuple>

#include "engine/render/DrawContext.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

namespace {

using namespace engine;

constexpr Color32 kBlack{0, 0, 0, 255};
constexpr Color32 kWhite{255, 255, 255, 255};

// Corners go round from (x0, y0): along x, then up, then back. The tests that split a quad into
// triangles 0, 1, 2 and 0, 2, 3 depend on this order, with 0 to 2 as the shared diagonal.
std::array<DrawVertex, 4> Quad(float x0, float y0, float x1, float y1, Color32 c = kWhite, float u0 = 0,
                               float v0 = 0, float u1 = 1, float v1 = 1) {
    return {DrawVertex{{x0, y0}, {u0, v0}, c}, DrawVertex{{x1, y0}, {u1, v0}, c},
            DrawVertex{{x1, y1}, {u1, v1}, c}, DrawVertex{{x0, y1}, {u0, v1}, c}};
}

Rasterizer::State WithBlend(BlendMode mode) {
    Rasterizer::State s;
    s.blend = mode;
    return s;
}

// For untextured triangles, so the texture coordinates can stay at zero.
DrawVertex P(float x, float y, Color32 c = kWhite) {
    return {{x, y}, {0, 0}, c};
}

// On a target cleared to c this is the number of changed pixels. A pixel painted in exactly the
// clear colour is not counted.
int CountNot(const RenderTexture& t, Color32 c) {
    int n = 0;
    for (Color32 p : t.pixels()) n += p != c;
    return n;
}

TEST(Rasterizer, SharedEdgesAreDrawnOnce) {
    // A translucent fan of triangles around a centre: every covered pixel is blended exactly once, so
    // it has the one-blend colour; a double-drawn edge would be brighter.
    RenderTexture target(64, 64);
    target.Clear(kBlack);
    Rasterizer r(target);
    Rasterizer::State s;
    const Color32 half{255, 255, 255, 128};
    // The fraction keeps the centre and the spokes off the regular pixel grid, so the edges cross
    // pixels at varied offsets.
    const Vector2 c{31.3f, 30.7f};
    // Twelve steps of 0.5236, about a twelfth of a full turn, close the circle. The end angle of
    // one triangle is computed just like the start angle of the next, so neighbours share
    // identical corners and a gap or overlap must come from the rasterizer.
    for (int k = 0; k < 12; ++k) {
        const float a0 = 0.5236f * static_cast<float>(k), a1 = 0.5236f * static_cast<float>(k + 1);
        r.DrawTriangle(s, nullptr, P(c.x, c.y, half),
                       P(c.x + 25 * std::cos(a0), c.y + 25 * std::sin(a0), half),
                       P(c.x + 25 * std::cos(a1), c.y + 25 * std::sin(a1), half));
    }
    int blended = 0;
    for (Color32 p : target.pixels()) {
        // One blend of white at alpha 128 over black gives 128. Any third colour means that a
        // pixel was drawn more than once.
        ASSERT_TRUE(p == kBlack || p == Color32(128, 128, 128, 255)) << int(p.r);
        blended += p != kBlack;
    }
    // Roughly the area of the 12-gon (r = 25).
    EXPECT_NEAR(blended, 1875, 60);
}

TEST(Rasterizer, CoverageFollowsPixelCentres) {
    // For a quad from 0.5 to 4.5, x takes the centres 0.5 to 3.5 and y takes 1.5 to 4.5, so 4 x 4
    // = 16. From 1.5 to 2.6, x takes 1.5 and 2.5 but y just 2.5, so 2 pixels remain.
    struct Case {
        float x0, y0, x1, y1;
        int expected;
    };
    // Centres in [left, right) and (bottom, top].
    const Case cases[] = {
        {0, 0, 4, 4, 16},              // whole pixels
        {0.5f, 0.5f, 4.5f, 4.5f, 16},  // edges through centres: one side each
        {0.6f, 0.6f, 1.4f, 1.4f, 0},   // holds no centre
        {1.5f, 1.5f, 2.6f, 2.6f, 2},   // left edge through centres counts, bottom edge does not
        {0.4f, 0.4f, 1.5f, 1.5f, 2},   // top edge through centres counts, right edge does not
        {0.51f, 0.51f, 0.49f + 1, 0.49f + 1, 0},
        {-3, -3, 2, 2, 4},  // clipped to the target
    };
    for (const Case& c : cases) {
        // Quads and triangles have separate drawing paths, so the same counts are demanded of
        // both.
        for (bool asTriangles : {false, true}) {
            RenderTexture target(8, 8);
            target.Clear(kBlack);
            Rasterizer r(target);
            auto q = Quad(c.x0, c.y0, c.x1, c.y1);
            if (asTriangles) {
                // The two triangles meet along the diagonal from corner 0 to corner 2. A centre on
                // that line must belong to one of them, or a whole-pixel square would come out
                // short.
                r.DrawTriangle({}, nullptr, q[0], q[1], q[2]);
                r.DrawTriangle({}, nullptr, q[0], q[2], q[3]);
            } else {
                r.DrawQuad({}, nullptr, q);
            }
            EXPECT_EQ(CountNot(target, kBlack), c.expected) << c.x0 << "," << c.y0 << " - " << c.x1 << ","
                                                            << c.y1 << (asTriangles ? " triangles" : " quad");
        }
    }
}

TEST(Rasterizer, QuadPathAndTrianglePathAgree) {
    // The fast path for axis-aligned quads must give the pixels the two triangles give.
    auto tex = std::make_shared<Texture2D>(7, 5);
    // Red varies with x, green with y and alpha from 100 to 220, so reading the wrong texel or
    // swapping the axes changes the result.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            tex->SetPixel32(x, y,
                            {static_cast<std::uint8_t>(x * 36), static_cast<std::uint8_t>(y * 60), 90,
                             static_cast<std::uint8_t>(100 + x * 20)});
    tex->Apply();
    const std::tuple<float, float, float, float, FilterMode> cases[] = {
        {2, 3, 9, 8, FilterMode::Point},
        {2.25f, 3.5f, 30.75f, 21.1f, FilterMode::Point},
        {2.25f, 3.5f, 30.75f, 21.1f, FilterMode::Bilinear},
        {30, 3, 4, 25, FilterMode::Bilinear},  // mirrored
        {1, 1, 8, 6, FilterMode::Bilinear},    // one texel per pixel
    };
    for (const auto& [x0, y0, x1, y1, filter] : cases) {
        tex->filterMode = filter;
        RenderTexture a(40, 32), b(40, 32);
        // A coloured background together with translucent texels brings blending into the
        // comparison as well as sampling.
        a.Clear({20, 40, 60, 255});
        b.Clear({20, 40, 60, 255});
        // The tint differs per channel and has its own alpha, so both paths must also multiply
        // texture and vertex colour alike.
        auto q = Quad(x0, y0, x1, y1, {200, 255, 180, 230});
        Rasterizer(a).DrawQuad({}, tex.get(), q);
        Rasterizer rb(b);
        rb.DrawTriangle({}, tex.get(), q[0], q[1], q[2]);
        rb.DrawTriangle({}, tex.get(), q[0], q[2], q[3]);
        int differing = 0, largest = 0;
        for (std::size_t i = 0; i < a.pixels().size(); ++i) {
            const Color32 p = a.pixels()[i], t = b.pixels()[i];
            // The worst of the four channels stands for the pixel, so an error in alpha alone is
            // noticed too.
            const int d = std::max(
                {std::abs(p.r - t.r), std::abs(p.g - t.g), std::abs(p.b - t.b), std::abs(p.a - t.a)});
            differing += d > 0;
            largest = std::max(largest, d);
        }
        // Texture coordinates are interpolated differently (per row vs per triangle): at most a
        // rounding step on a few pixels, never coverage.
        EXPECT_LE(largest, 2) << x0 << "," << y0;
        // Compares how many pixels were touched, which the colour tolerance above does not
        // guarantee.
        EXPECT_EQ(CountNot(a, {20, 40, 60, 255}), CountNot(b, {20, 40, 60, 255})) << x0 << "," << y0;
    }
}

TEST(Rasterizer, SamplesTexelsByFilterAndWrap) {
    // 2 x 1 texture: black, white.
    auto tex = std::make_shared<Texture2D>(2, 1);
    tex->SetPixel32(0, 0, kBlack);
    tex->SetPixel32(1, 0, kWhite);
    tex->Apply();
    struct Case {
        FilterMode filter;
        TextureWrapMode wrap;
        float u0, u1;  // texture coordinates across 8 pixels
        // Pixel k samples at its centre. With bilinear filtering over u = 0..1, pixel 2 is at
        // 0.3125, which is (0.3125 - 0.25) / 0.5 = 0.125 of the way to white, so 32. With Repeat
        // over 0..2 the step is 0.25, so black and white alternate every two pixels.
        std::array<int, 8> red;
    };
    const Case cases[] = {
        {FilterMode::Point, TextureWrapMode::Clamp, 0, 1, {0, 0, 0, 0, 255, 255, 255, 255}},
        {FilterMode::Point, TextureWrapMode::Repeat, 0, 2, {0, 0, 255, 255, 0, 0, 255, 255}},
        {FilterMode::Point, TextureWrapMode::Clamp, -1, 2, {0, 0, 0, 0, 255, 255, 255, 255}},
        // Bilinear: texel centres at u = 0.25 and 0.75, clamped beyond.
        {FilterMode::Bilinear, TextureWrapMode::Clamp, 0, 1, {0, 0, 32, 96, 159, 223, 255, 255}},
    };
    for (const Case& c : cases) {
        // Filter and wrap mode are changed after Apply and must take effect at the next draw.
        tex->filterMode = c.filter;
        tex->wrapMode = c.wrap;
        RenderTexture target(8, 1);
        Rasterizer(target).DrawQuad(WithBlend(BlendMode::Opaque), tex.get(),
                                    Quad(0, 0, 8, 1, kWhite, c.u0, 0, c.u1, 1));
        for (int x = 0; x < 8; ++x) {
            EXPECT_NEAR(target.GetPixel32(x, 0).r, c.red[static_cast<std::size_t>(x)], 1)
                << "filter " << static_cast<int>(c.filter) << " wrap " << static_cast<int>(c.wrap) << " x "
                << x;
        }
    }
}

TEST(Rasterizer, BlendModes) {
    struct Case {
        BlendMode mode;
        // At alpha 51, which is 0.2, red becomes 255 x 0.2 + 100 x 0.8 = 131. Additive scales the
        // source by its alpha first: 200 x 128 / 255 is about 100, so 100 + 100 = 200 and 150 +
        // 100 = 250. Multiply gives 100 x 128 / 255, about 50.
        Color32 src, dst, expected;
    };
    const Color32 dst{100, 150, 200, 255};
    const Case cases[] = {
        {BlendMode::Alpha, {255, 0, 0, 255}, dst, {255, 0, 0, 255}},
        {BlendMode::Alpha, {255, 0, 0, 0}, dst, dst},
        {BlendMode::Alpha, {255, 0, 0, 51}, dst, {131, 120, 160, 255}},
        {BlendMode::Alpha, {255, 255, 255, 128}, {0, 0, 0, 0}, {128, 128, 128, 128}},
        {BlendMode::Additive, {200, 200, 0, 128}, dst, {200, 250, 200, 255}},
        {BlendMode::Multiply, {128, 255, 0, 255}, dst, {50, 150, 0, 255}},
        {BlendMode::Multiply, {0, 0, 0, 0}, dst, dst},
        {BlendMode::Opaque, {10, 20, 30, 40}, dst, {10, 20, 30, 40}},
        // Vertex colours are straight: (50, 0, 0) at half alpha adds (25, 0, 0) over half the target.
        {BlendMode::Premultiplied, {50, 0, 0, 128}, dst, {75, 75, 100, 255}},
    };
    for (const Case& c : cases) {
        RenderTexture target(2, 2);
        target.Clear(c.dst);
        Rasterizer(target).DrawQuad(WithBlend(c.mode), nullptr, Quad(0, 0, 2, 2, c.src));
        // The quad covers the whole 2 x 2 target in one colour, so one pixel stands for the
        // result.
        const Color32 got = target.GetPixel32(1, 1);
        EXPECT_NEAR(got.r, c.expected.r, 1) << "mode " << static_cast<int>(c.mode);
        EXPECT_NEAR(got.g, c.expected.g, 1) << "mode " << static_cast<int>(c.mode);
        EXPECT_NEAR(got.b, c.expected.b, 1) << "mode " << static_cast<int>(c.mode);
        EXPECT_NEAR(got.a, c.expected.a, 1) << "mode " << static_cast<int>(c.mode);
    }
}

TEST(Rasterizer, VertexColoursInterpolate) {
    // An odd width puts the centre of pixel 50 at 50.5 of 101, exactly half way, where red and
    // blue are both about 128.
    RenderTexture target(101, 1);
    const Color32 red{255, 0, 0, 255}, blue{0, 0, 255, 255};
    std::array<DrawVertex, 4> q = Quad(0, 0, 101, 1);
    // Corners 0 and 3 are the left side and 1 and 2 the right, so the colour changes along x and
    // is constant along y.
    q[0].color = q[3].color = red;
    q[1].color = q[2].color = blue;
    Rasterizer(target).DrawQuad(WithBlend(BlendMode::Opaque), nullptr, q);
    // Not quite 255, because colour is taken at the pixel centre, which is 0.5 / 101 of the way to
    // blue.
    EXPECT_NEAR(target.GetPixel32(0, 0).r, 254, 2);
    EXPECT_NEAR(target.GetPixel32(50, 0).r, 128, 2);
    EXPECT_NEAR(target.GetPixel32(50, 0).b, 128, 2);
    EXPECT_NEAR(target.GetPixel32(100, 0).b, 254, 2);
}

TEST(Rasterizer, StencilWritesAboveTheCutoffAndTests) {
    RenderTexture target(4, 1);
    target.Clear(kBlack);
    auto tex = std::make_shared<Texture2D>(4, 1);
    const std::uint8_t alphas[] = {0, 40, 60, 255};
    for (int x = 0; x < 4; ++x) tex->SetPixel32(x, 0, {255, 255, 255, alphas[x]});
    tex->Apply();
    tex->filterMode = FilterMode::Point;
    Rasterizer r(target);
    Rasterizer::State write;
    write.stencil.write = true;
    // Value and mask are both 4, so a single bit is written, as a mask sharing the stencil with
    // others would do.
    write.stencil.writeValue = 4;
    write.stencil.writeMask = 4;
    // The alphas 40 and 60 lie on either side of 51, so the first two pixels must stay unmarked
    // and the last two be marked.
    write.stencil.alphaCutoff = 0.2f;  // 51
    write.stencil.colorWrite = false;
    r.DrawQuad(write, tex.get(), Quad(0, 0, 4, 1));
    EXPECT_EQ(CountNot(target, kBlack), 0) << "a mask writes no colour";
    // One byte per pixel, so on this one-row target the index is x.
    const std::uint8_t* st = target.stencil();
    EXPECT_EQ(st[0], 0);
    EXPECT_EQ(st[1], 0);
    EXPECT_EQ(st[2], 4);
    EXPECT_EQ(st[3], 4);

    for (auto [compare, expected] :
         {std::pair{StencilState::Compare::NotEqual, std::array<bool, 4>{false, false, true, true}},
          {StencilState::Compare::Equal, std::array<bool, 4>{true, true, false, false}}}) {
        // Clears the colours between rounds while the stencil has to stay: it was written once,
        // before the loop, and both comparisons read it.
        target.Clear(kBlack);
        Rasterizer::State test;
        test.stencil.compare = compare;
        // Against a reference of 0 under read mask 4, NotEqual passes where the bit is set, at
        // pixels 2 and 3, and Equal passes at 0 and 1.
        test.stencil.ref = 0;
        test.stencil.readMask = 4;
        r.DrawQuad(test, nullptr, Quad(0, 0, 4, 1));
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(target.GetPixel32(x, 0) == kWhite, expected[static_cast<std::size_t>(x)]) << x;
    }
}

TEST(Rasterizer, ClipRectangleLimitsEveryPath) {
    RenderTexture target(10, 10);
    target.Clear(kBlack);
    Rasterizer r(target);
    Rasterizer::State s;
    // Covers x = 2..5 and y = 3..7.
    s.clip = {2, 3, 4, 5};
    r.DrawQuad(s, nullptr, Quad(0, 0, 10, 10));
    // The quad has already filled the clip rectangle, so this triangle could add pixels just
    // outside it, and the loop below would find them.
    r.DrawTriangle(s, nullptr, P(0, 0), P(10, 0), P(0, 10));
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(target.GetPixel32(x, y) == kWhite, s.clip.Contains(x, y)) << x << "," << y;
    }
}

TEST(Rasterizer, DegenerateAndFarAwayTrianglesAreHarmless) {
    RenderTexture target(8, 8);
    target.Clear(kBlack);
    Rasterizer r(target);
    r.DrawTriangle({}, nullptr, P(1, 1), P(5, 5), P(3, 3));  // a line
    // Lies wholly above the target, with coordinates too large for whole pixel numbers of 32 bits
    // once fractions are added, so bounds have to be limited before they are converted.
    r.DrawTriangle({}, nullptr, P(1e9f, 1e9f), P(-1e9f, 1e9f), P(0, 2e9f));
    // NaN compares false with everything, so range checks can let it through; the whole triangle
    // must be dropped.
    r.DrawTriangle({}, nullptr, P(NAN, 0), P(4, 0), P(0, 4));
    std::vector<DrawVertex> v{P(0, 0), P(8, 0), P(0, 8)};
    // Index 7 points past the three vertices. The triangle has to be skipped without reading a
    // vertex, even though its other two indices are valid.
    std::vector<std::uint32_t> bad{0, 1, 7};
    r.DrawTriangles({}, nullptr, v, bad);
    EXPECT_EQ(CountNot(target, kBlack), 0);
}

}  // namespace
