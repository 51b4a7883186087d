// CPU pixels of textures, uploads of changed rectangles, picture files and render textures.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Logger.h"
#include "engine/render/DrawContext.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "support/EngineHarness.h"

namespace {

using namespace engine;

// Exercises the two sets of pixels a Texture2D keeps: the CPU copy that writes change at once, and
// the uploaded pixels that draws see. Apply carries a rectangle or everything from the first to
// the second, and UploadPixels32 writes both for one block. Sampled and Drawn read the uploaded
// side, directly or through a RenderTexture. Picture files, PNG round trips and render textures as
// targets and sources follow. Row 0 is the bottom row throughout.
const std::filesystem::path kRoot = std::filesystem::path(RV_TEST_FIXTURES) / "render";

// Pixels lie row by row, so (1, 1) in a texture 8 wide is index 1 * 8 + 1 = 9. There is no
// clamping here; x and y must lie inside the texture.
Color32 Sampled(const Texture& t, int x, int y) {
    return t.samplePixels()[static_cast<std::size_t>(y) * static_cast<std::size_t>(t.width()) +
                            static_cast<std::size_t>(x)];
}

// Draws the texture 1:1 and reads it back: what a draw sees.
Color32 Drawn(const Texture2D& t, int x, int y) {
    // The target has the texture's size and the draw uses the full uv and a white tint, so target
    // pixel (x, y) shows texture pixel (x, y).
    RenderTexture target(t.width(), t.height());
    DrawContext(target).DrawTexture(&t, {0, 0, static_cast<float>(t.width()), static_cast<float>(t.height())},
                                    {0, 0, 1, 1}, Color::White(), BlendMode::Opaque);
    return target.GetPixel32(x, y);
}

TEST(Texture2D, WritesShowOnlyAfterTheirRectangleIsUploaded) {
    const Color32 grey{50, 50, 50, 255}, red{255, 0, 0, 255}, blue{0, 0, 255, 255};
    Texture2D t(8, 8, grey);
    t.SetPixel32(1, 1, red);
    t.SetPixel32(6, 6, blue);
    EXPECT_EQ(t.GetPixel32(1, 1), red) << "the CPU copy changes at once";
    EXPECT_EQ(Drawn(t, 1, 1), grey) << "draws see nothing before Apply";
    EXPECT_TRUE(t.hasPendingChanges());

    t.Apply({0, 0, 4, 4});  // uploads the red pixel only
    EXPECT_EQ(Drawn(t, 1, 1), red);
    EXPECT_EQ(Drawn(t, 6, 6), grey);
    // The rectangle covers 0 to 3 on both axes, so the write at (6, 6) is still waiting.
    EXPECT_TRUE(t.hasPendingChanges());

    t.Apply();
    EXPECT_EQ(Drawn(t, 6, 6), blue);
    EXPECT_FALSE(t.hasPendingChanges());

    // Later writes split from the upload again.
    t.SetPixel32(1, 1, blue);
    // The CPU copy is blue by now, but the uploaded pixels keep the red of the earlier Apply.
    EXPECT_EQ(Sampled(t, 1, 1), red);
    t.Apply({1, 1, 1, 1});
    EXPECT_EQ(Sampled(t, 1, 1), blue);
}

TEST(Texture2D, UploadWritesAndShowsABlockAtOnce) {
    const Color32 grey{50, 50, 50, 255}, red{255, 0, 0, 255};
    // Runs once on a clean texture and once with a write waiting at (7, 7), outside the block,
    // since the upload must neither publish nor forget that write.
    for (bool pendingElsewhere : {false, true}) {
        Texture2D t(8, 8, grey);
        if (pendingElsewhere) t.SetPixel32(7, 7, red);
        ASSERT_TRUE(t.UploadPixels32({1, 1, 2, 1}, {red, red}));
        EXPECT_EQ(Drawn(t, 2, 1), red);
        EXPECT_EQ(Drawn(t, 7, 7), grey) << "other pending writes stay pending";
        EXPECT_EQ(t.hasPendingChanges(), pendingElsewhere);
        // The list has the right length, 2 x 2 = 4, so the refusal comes from the position: 7 + 2
        // = 9 exceeds the width of 8.
        EXPECT_FALSE(t.UploadPixels32({7, 7, 2, 2}, std::vector<Color32>(4, red))) << "leaves the texture";
    }
}

TEST(Texture2D, PixelListsRunRowByRowFromTheBottom) {
    Texture2D t(3, 2);
    std::vector<Color> colors;
    // Entry i lands at x = i % 3, y = i / 3 with red i / 10, so (2, 0) reads 0.2 and (0, 1) reads
    // 0.3. The tolerance of 0.01 covers rounding to 8-bit channels, whose step is 1/255.
    for (int i = 0; i < 6; ++i) colors.push_back({static_cast<float>(i) / 10.0f, 0, 0, 1});
    ASSERT_TRUE(t.SetPixels(colors));
    EXPECT_NEAR(t.GetPixel(0, 0).r, 0.0f, 0.01f);
    EXPECT_NEAR(t.GetPixel(2, 0).r, 0.2f, 0.01f);
    EXPECT_NEAR(t.GetPixel(0, 1).r, 0.3f, 0.01f);
    // Clamping turns (9, 9) into (2, 1), the last entry with 0.5.
    EXPECT_NEAR(t.GetPixel(9, 9).r, 0.5f, 0.01f) << "outside is clamped to the edge";
    const std::vector<Color> back = t.GetPixels();
    ASSERT_EQ(back.size(), 6u);
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(back[static_cast<std::size_t>(i)].r, i / 10.0f, 0.01f);

    // The block lists (1, 0), (2, 0), (1, 1), (2, 1), so its last entry is pixel (2, 1).
    const std::vector<Color32> block = t.GetPixels32({1, 0, 2, 2});
    ASSERT_EQ(block.size(), 4u);
    EXPECT_EQ(block[0], t.GetPixel32(1, 0));
    EXPECT_EQ(block[3], t.GetPixel32(2, 1));
}

TEST(Texture2D, RefusesPixelListsOfTheWrongSize) {
    Texture2D t(4, 4, {9, 9, 9, 255});
    int errors = 0;
    auto id = Logger::Instance().messageReceived.Connect(
        [&](const std::string&, const std::string&, LogType type) { errors += type == LogType::Error; });
    // One colour short of 4 x 4 = 16. The next call has enough colours but reaches 1 + 4 = 5 in a
    // texture of 4, and the third brings 3 colours for 4 pixels.
    EXPECT_FALSE(t.SetPixels(std::vector<Color>(15)));
    EXPECT_FALSE(t.SetPixels32({1, 1, 4, 4}, std::vector<Color32>(16)));  // leaves the texture
    EXPECT_FALSE(t.SetPixels32({0, 0, 2, 2}, std::vector<Color32>(3)));
    Logger::Instance().messageReceived.Disconnect(id);
    EXPECT_EQ(errors, 3);
    // A refused list must leave no trace: no pixel is written and nothing waits for an upload.
    for (Color32 c : t.GetPixels32()) EXPECT_EQ(c, Color32(9, 9, 9, 255));
    EXPECT_FALSE(t.hasPendingChanges());
}

TEST(Texture2D, PicturesLoadTheRightWayUp) {
    // Quadrants.png: red top-left, green top-right, blue bottom-left, white bottom-right.
    AssetDatabase db(kRoot);
    for (const char* name : {"Texture/Quadrants"}) {
        auto t = Texture2D::Load(db, name);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->width(), 16);
        // With row 0 at the bottom, the top left corner of a picture 16 high is (0, 15).
        EXPECT_EQ(t->GetPixel32(0, 15), Color32(255, 0, 0, 255));
        EXPECT_EQ(t->GetPixel32(15, 15), Color32(0, 255, 0, 255));
        EXPECT_EQ(t->GetPixel32(0, 0), Color32(0, 0, 255, 255));
        EXPECT_EQ(t->GetPixel32(15, 0), Color32(255, 255, 255, 255));
        EXPECT_EQ(t->filterMode, FilterMode::Point) << "from Quadrants.sprite.json";
        EXPECT_EQ(Texture2D::Load(db, name), t) << "cached";
    }
    // SVG: the backdrop's sun is near the top right, its ground along the bottom.
    auto svg = Texture2D::Load(db, "Texture/Backdrop");
    ASSERT_NE(svg, nullptr);
    EXPECT_EQ(svg->width(), 720);
    EXPECT_EQ(svg->height(), 1280);
    // The subtraction turns a distance from the top of the picture into a y counted from the
    // bottom.
    EXPECT_EQ(svg->GetPixel32(600, 1280 - 140), Color32(0xff, 0xe9, 0xa0, 255));
    EXPECT_EQ(svg->GetPixel32(10, 10), Color32(0x4d, 0x7a, 0x3a, 255));
}

TEST(Texture2D, SavedPngReadsBackTheSame) {
    testing_support::TempDir dir;
    // Every channel value differs within a pixel, so swapped channels would show, and low alphas
    // beside small colours would expose a loss from premultiplying.
    PixelImage image{
        3,
        2,
        {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}, {17, 18, 19, 20}, {21, 22, 23, 255}}};
    std::string error;
    ASSERT_TRUE(ImageCodec::SavePng(dir.path() / "x.png", image, error)) << error;
    PixelImage back;
    ASSERT_TRUE(ImageCodec::Load(dir.path() / "x.png", back, error)) << error;
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.pixels, image.pixels);
    EXPECT_FALSE(ImageCodec::Load(dir.path() / "missing.png", back, error));
    // The message names the file that could not be read.
    EXPECT_NE(error.find("missing.png"), std::string::npos);
    // Missing parent directories make the save fail; they are not created.
    EXPECT_FALSE(ImageCodec::SavePng(dir.path() / "no" / "such" / "dir.png", image, error));
}

TEST(RenderTexture, IsADrawTargetAndATexture) {
    RenderTexture rt(16, 8);
    rt.Clear({0, 0, 0, 0});
    DrawContext ctx(rt);
    ctx.FillRect({0, 0, 8, 8}, Color::Red());
    EXPECT_EQ(rt.GetPixel32(3, 3), Color32(255, 0, 0, 255));
    EXPECT_EQ(rt.GetPixel32(12, 3), Color32(0, 0, 0, 0));
    // The part starts at x = 6, so its column 1 is target column 7, the last red one, and column 2
    // is column 8, the first clear one.
    PixelImage part = rt.ReadPixels({6, 0, 4, 2});
    EXPECT_EQ(part.width, 4);
    EXPECT_EQ(part.at(1, 0), Color32(255, 0, 0, 255));
    EXPECT_EQ(part.at(2, 0), Color32(0, 0, 0, 0));

    // Drawn into another target like any texture.
    RenderTexture screen(32, 16);
    screen.Clear({0, 0, 255, 255});
    // Shifted right by 16: screen x 18 shows column 2, which is red, and x 30 shows column 14,
    // which is transparent.
    DrawContext(screen).DrawTexture(&rt, {16, 0, 16, 8});
    EXPECT_EQ(screen.GetPixel32(18, 2), Color32(255, 0, 0, 255));
    EXPECT_EQ(screen.GetPixel32(30, 2), Color32(0, 0, 255, 255)) << "transparent parts show what is under";
}

TEST(RenderTexture, LoadsItsSizeFromAnAsset) {
    testing_support::TempDir dir;
    dir.Write("RT/Good.rendertexture.json", R"({"width": 64, "height": 32})");
    // A zero width is refused, and the load returns null just as for an absent asset.
    dir.Write("RT/Bad.rendertexture.json", R"({"width": 0, "height": 32})");
    AssetDatabase db(dir.path());
    auto good = RenderTexture::Load(db, "RT/Good");
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(good->width(), 64);
    EXPECT_EQ(good->height(), 32);
    EXPECT_EQ(RenderTexture::Load(db, "RT/Bad"), nullptr);
    EXPECT_EQ(RenderTexture::Load(db, "RT/Missing"), nullptr);
}

}  // namespace
