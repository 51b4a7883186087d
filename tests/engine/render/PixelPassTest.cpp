// Pixel passes: materials that name them, full-screen passes on cameras, drawing chosen renderers
// through a replacement material, and the built-in passes' pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Material.h"
#include "engine/render/PixelPass.h"
#include "engine/render/PixelPassRegistry.h"
#include "engine/render/PostProcessPass.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SelectionOutline.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SceneManager.h"
#include "engine/view/Camera.h"
#include "support/EngineHarness.h"
#include "support/GoldenPicture.h"
#include "support/LogCapture.h"

namespace {

using namespace engine;
using testing_support::EngineHarness;
using testing_support::LogCapture;
using testing_support::MatchesGolden;

const std::filesystem::path kRoot = std::filesystem::path(RV_TEST_FIXTURES) / "render";
const std::filesystem::path kGolden = kRoot / "golden";
constexpr ImageComparison::Tolerance kTolerance{16, 0.002};

// 32 x 32: red rising to the right, green rising upwards, blue in the top-right quarter.
std::shared_ptr<Texture2D> Gradient() {
    auto t = std::make_shared<Texture2D>(32, 32);
    t->filterMode = FilterMode::Point;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // 8 * 31 + 7 = 255, so the last column and row reach full strength without overflowing
            // a byte.
            t->SetPixel32(x, y,
                          {static_cast<std::uint8_t>(x * 8 + 7), static_cast<std::uint8_t>(y * 8 + 7),
                           static_cast<std::uint8_t>(x >= 16 && y >= 16 ? 255 : 0), 255});
        }
    }
    t->SetPixel32(31, 0, {255, 0, 0, 255});  // one pure red texel, for a value worked out by hand
    t->Apply();
    return t;
}

// Draws the gradient through the grey pass onto a target of the same size, so texel (x, y) lands
// on pixel (x, y) and results can be compared with the source directly. Pixels that the clip keeps
// out stay at the clear colour (9, 9, 9).
PixelImage GreyBlit(float amount, RectInt clip = {0, 0, 32, 32}) {
    auto source = Gradient();
    RenderTexture target(32, 32);
    target.Clear(Color32{9, 9, 9, 255});
    Material grey("Screen/Gray");
    grey.SetFloat("_LuminosityAmount", amount);
    DrawContext ctx(target);
    ctx.PushClipRect(clip);
    ctx.Blit(*source, &grey);
    return target.ReadPixels();
}

TEST(PixelPass, GreyBlitMatchesItsPictureAndItsArithmetic) {
    const PixelImage half = GreyBlit(0.5f);
    // No tolerance: the pass works in whole numbers, so each pixel has one right value. Green and
    // blue of the red texel go from 0 half way to 76: (0 * 128 + 76 * 128 + 128) >> 8 = 38.
    EXPECT_TRUE(MatchesGolden(half, kGolden / "GrayHalf.png", {0, 0.0}));
    // Pure red: luminance (77 * 255) >> 8 = 76; half way: (255 * 128 + 76 * 128 + 128) >> 8 = 166.
    EXPECT_EQ(half.at(31, 0), (Color32{166, 38, 38, 255}));

    const PixelImage none = GreyBlit(0.0f);
    const PixelImage full = GreyBlit(1.0f);
    auto source = Gradient();
    // The two ends of the blend: amount 0 must give back the source bit for bit, rounding
    // included, and amount 1 must leave no colour at all.
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            ASSERT_EQ(none.at(x, y), source->GetPixel32(x, y)) << x << "," << y;
            const Color32 g = full.at(x, y);
            ASSERT_TRUE(g.r == g.g && g.g == g.b) << x << "," << y;
        }
    }
}

TEST(PixelPass, BlitKeepsToTheClipRectangle) {
    // The rectangle is position and size, so it covers 8..15 both ways. (2, 2) lies before it and
    // (20, 20) beyond it, which tests both ends of the clip.
    const PixelImage clipped = GreyBlit(1.0f, {8, 8, 8, 8});
    EXPECT_EQ(clipped.at(2, 2), (Color32{9, 9, 9, 255}));
    EXPECT_EQ(clipped.at(20, 20), (Color32{9, 9, 9, 255}));
    const Color32 inside = clipped.at(10, 10);
    EXPECT_TRUE(inside.r == inside.g && inside.g == inside.b);
    // The clear colour is grey too, so equal channels alone would not show that anything was drawn
    // here.
    EXPECT_NE(inside, (Color32{9, 9, 9, 255}));
}

TEST(PixelPass, UnknownPassDrawsAsTheDefaultWithOneLine) {
    auto sprite = Sprite::Create(Gradient());
    // Each call builds a new engine with the same camera and sprite, so two pictures can differ
    // only through the material.
    auto draw = [&](const std::shared_ptr<Material>& material) {
        EngineHarness h(kRoot);
        h.engine().AddModule(std::make_unique<RenderModule>(h.engine()));
        Object* cam = h.engine().world().CreateObject("Camera");
        cam->transform().SetPosition({0, 0, -10});
        cam->AddComponent<Camera>()->backgroundColor = Color::Black();
        auto* r = h.engine().world().CreateObject("Sprite")->AddComponent<SpriteRenderer>();
        r->sprite = sprite;
        r->material = material;
        h.Step();
        return h.engine().FindModule<RenderModule>()->screen().ReadPixels();
    };
    // Capturing starts before the load, because the one expected line is logged there and not when
    // drawing.
    LogCapture log;
    testing_support::TempDir dir;
    dir.Write("Material/Odd.material.json", R"({"shader": "Effects/NoSuchPass", "floats": {"_Amount": 1}})");
    AssetDatabase db(dir.path());
    auto odd = Material::Load(db, "Material/Odd");
    ASSERT_NE(odd, nullptr);
    // The pass stays null rather than pointing at the default one, so code that uses a material's
    // pass must expect null.
    EXPECT_EQ(odd->pass(), nullptr);
    EXPECT_EQ(odd->blendMode(), BlendMode::Alpha);
    // One entry in all, and that entry is the warning: together the two checks rule out a second
    // line of any kind.
    EXPECT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.Count(LogType::Warning, "material 'Material/Odd': unknown shader 'Effects/NoSuchPass', drawn as "
                                          "Sprites/Default"),
              1);
    EXPECT_EQ(odd->GetFloatOr("_Amount", 0), 1.0f) << "its properties are kept";
    // Emptied so that the count after drawing does not find the line from loading.
    log.Clear();
    const PixelImage withOdd = draw(odd);
    const PixelImage plain = draw(nullptr);
    EXPECT_EQ(log.Count(LogType::Warning, "unknown shader"), 0) << "drawing does not log again";
    EXPECT_TRUE(ImageComparison::Compare(withOdd, plain, {0, 0.0}).matches);
}

TEST(PixelPass, MaterialPropertyErrorsNameTheFileAndTheProperty) {
    struct Case {
        const char* json;
        LogType type;
        const char* line;  // the logged line contains this
    };
    // Three kinds of mistake: a property given as the wrong kind and a value of the wrong form are
    // errors, while a name the pass does not read is only a warning.
    const Case cases[] = {
        {R"({"shader": "Unlit/RotateUV", "textures": {"_Angle": "Texture/x"}})", LogType::Error,
         "textures '_Angle': pass 'Unlit/RotateUV' reads '_Angle' as a float, not a texture"},
        {R"({"shader": "Unlit/RotateUV", "colors": {"_Angle": [1, 1, 1, 1]}})", LogType::Error,
         "colors '_Angle': pass 'Unlit/RotateUV' reads '_Angle' as a float, not a color"},
        {R"({"shader": "Unlit/RotateUV", "floats": {"_Spin": 2}})", LogType::Warning,
         "floats '_Spin': pass 'Unlit/RotateUV' reads no property '_Spin'"},
        {R"({"shader": "Unlit/ScrollUV", "vectors": {"_Offset": [1, 2]}})", LogType::Error,
         "vectors '_Offset': expected [x, y, z, w]"},
        {R"({"shader": "Sprites/ClipRect", "floats": {"_UseClipRect": "yes"}})", LogType::Error,
         "floats '_UseClipRect'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        testing_support::TempDir dir;
        // A good property beside the bad one is still read.
        std::string text = c.json;
        // Inserts before the last character, the closing brace, so each JSON text must end with it
        // and nothing after it.
        text.insert(text.size() - 1, R"(, "colors": {"_Color": [0, 1, 0, 1]})");
        // A case with its own "colors" would get that key twice, so it goes back to its plain text
        // and does without the good neighbour.
        if (std::string(c.json).find("\"colors\"") != std::string::npos) text = c.json;
        dir.Write("Material/Bad.material.json", text);
        AssetDatabase db(dir.path());
        // Made after the database, so the single entry expected below can only come from loading
        // the material.
        LogCapture log;
        auto m = Material::Load(db, "Material/Bad");
        ASSERT_NE(m, nullptr);
        ASSERT_NE(m->pass(), nullptr);
        ASSERT_EQ(log.entries().size(), 1u) << (log.entries().empty() ? "" : log.entries()[0].message);
        EXPECT_EQ(log.entries()[0].type, c.type);
        EXPECT_NE(log.entries()[0].message.find(c.line), std::string::npos) << log.entries()[0].message;
        EXPECT_NE(log.entries()[0].message.find("Bad.material.json"), std::string::npos)
            << log.entries()[0].message;
        // Only the cases that name _Angle can fail here; for the others the second half is false.
        EXPECT_FALSE(m->HasProperty("_Angle") && std::string(c.json).find("_Angle") != std::string::npos)
            << "a property of the wrong kind is left out";
        // True only where the green _Color was inserted above.
        if (text != c.json) {
            Color green;
            EXPECT_TRUE(m->GetColor("_Color", green));
        }
    }
}

TEST(PixelPass, IrisShowsThePictureInsideItsRadiusOnly) {
    // A portrait picture, 36 x 64: radius 1 reaches the top and bottom middles, 1.2 every corner.
    auto source = std::make_shared<Texture2D>(36, 64, Color32{200, 100, 50, 255});
    source->filterMode = FilterMode::Point;
    // Returns how many pixels show the picture's exact colour, and whether the middle and the
    // bottom-left corner are anything but opaque black.
    auto shown = [&](float radius) {
        RenderTexture target(36, 64);
        Material iris("Hidden/Circle");
        iris.SetFloat("_Radius", radius);
        DrawContext ctx(target);
        ctx.Blit(*source, &iris);
        int n = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (const Color32& p : target.pixels()) n += p == Color32{200, 100, 50, 255};
        const bool middle = target.GetPixel32(18, 32) != Color32{0, 0, 0, 255};
        const bool corner = target.GetPixel32(0, 0) != Color32{0, 0, 0, 255};
        return std::tuple<int, bool, bool>{n, middle, corner};
    };
    // At radius 0 not even the middle pixel may show, so a closed iris is fully black.
    EXPECT_EQ(shown(0.0f), (std::tuple<int, bool, bool>{0, false, false}));
    const auto [half, halfMiddle, halfCorner] = shown(0.5f);
    EXPECT_TRUE(halfMiddle);
    EXPECT_FALSE(halfCorner);
    // A circle of radius 16 pixels (half of 32) holds about pi * 16^2 pixels.
    EXPECT_NEAR(half, 804, 30);
    // The corner is sqrt(18^2 + 32^2) = 36.7 pixels from the middle, 1.15 times the half height of
    // 32, so 1.2 uncovers all 36 * 64 pixels.
    EXPECT_EQ(shown(1.2f), (std::tuple<int, bool, bool>{36 * 64, true, true}));
}

// A pass of two steps with their own blend modes, as a brush that marks a mask draws a mesh.
class TwoStepBrush : public PixelPass {
public:
    std::span<const PassPropertyInfo> properties() const override { return {}; }
    int passCount() const override { return 2; }
    BlendMode blendOfPass(int index) const override {
        return index == 0 ? BlendMode::Opaque : BlendMode::Multiply;
    }
    // Fills one horizontal run. `x1` is not part of it, and `out` points at the pixel for `x0`, so
    // exactly x1 - x0 colours are written. The step's index picks the colour, and the blend mode
    // of the same step then joins it with the target.
    void Shade(const PassInputs& inputs, const FragmentSpan& span, Color32* out) const override {
        const Color32 c = inputs.passIndex() == 0 ? Color32{255, 0, 0, 255} : Color32{128, 128, 128, 255};
        for (int x = span.x0; x < span.x1; ++x) *out++ = c;
    }
};

TEST(PixelPass, AMeshDrawnWithEachStepOfAPassIntoATexture) {
    // Added before the material is made, so that its name can be found. The registry is shared by
    // the whole process and nothing here takes the pass out again, so the name must not clash with
    // another.
    PixelPassRegistry::Instance().Add("Test/TwoStepBrush", std::make_shared<TwoStepBrush>());
    Material brush("Test/TwoStepBrush");
    ASSERT_NE(brush.pass(), nullptr);
    RenderTexture mask(16, 16);
    mask.Clear(Color32{255, 255, 255, 255});
    // The lower-left half of the target, cut along x + y = 16: pixel (2, 2) is inside and (14, 14)
    // outside.
    const std::vector<DrawVertex> triangle{{{0, 0}, {0, 0}, {255, 255, 255, 255}},
                                           {{16, 0}, {1, 0}, {255, 255, 255, 255}},
                                           {{0, 16}, {0, 1}, {255, 255, 255, 255}}};
    DrawContext ctx(mask);
    for (int step : {0, 1}) {
        // The context is given the address of this local, so the pass is cleared before the loop
        // body ends and the binding goes away.
        const PassBinding binding{brush.pass().get(), &brush, nullptr, {}, step};
        ctx.SetPass(&binding);
        ctx.DrawTriangles(nullptr, triangle, {});
        ctx.ClearPass();
    }
    // The opaque step leaves (255, 0, 0), and the multiply step makes red 255 * 128 / 255 = 128.
    // Steps run the other way round would leave plain red.
    EXPECT_EQ(mask.GetPixel32(2, 2), (Color32{128, 0, 0, 255})) << "red, then multiplied by half";
    EXPECT_EQ(mask.GetPixel32(14, 14), (Color32{255, 255, 255, 255})) << "outside the triangle";
}

class PassWorld : public testing::Test {
protected:
    PassWorld() : h_(kRoot) {
        auto m = std::make_unique<RenderModule>(h_.engine());
        // Kept before the move: the engine owns the module, and the tests reach the screen through
        // this pointer.
        module_ = m.get();
        h_.engine().AddModule(std::move(m));
        Object* o = world().CreateObject("Camera");
        o->transform().SetPosition({0, 0, -10});
        camera_ = o->AddComponent<Camera>();
        camera_->backgroundColor = Color::Black();
    }
    World& world() { return h_.engine().world(); }
    // Adds a sprite of one colour with its pivot in the middle, so `position` is its centre. The
    // screen's middle is pixel (360, 640) and a unit is 100 pixels: 40 pixels wide at x = -1.8
    // gives a centre of 180 and columns 160 to 199.
    SpriteRenderer* AddSprite(Color32 c, int w, int h, Vector3 position, const char* name = "Sprite") {
        auto t = std::make_shared<Texture2D>(w, h, c);
        t->filterMode = FilterMode::Point;
        Object* o = world().CreateObject(name);
        o->transform().SetPosition(position);
        auto* r = o->AddComponent<SpriteRenderer>();
        r->sprite = Sprite::Create(t, {0, 0, static_cast<float>(w), static_cast<float>(h)}, {0.5f, 0.5f});
        return r;
    }
    // Reads the frame drawn last, so a change to the world shows only after another h_.Step().
    Color32 At(int x, int y) { return module_->screen().GetPixel32(x, y); }

    EngineHarness h_;
    RenderModule* module_ = nullptr;
    Camera* camera_ = nullptr;
};

TEST_F(PassWorld, ReplacementDrawTouchesOnlyTheChosenRenderers) {
    // 100 pixels a unit: A covers x 160..200, B x 520..560, both y 620..660.
    SpriteRenderer* a = AddSprite({200, 40, 40, 255}, 40, 40, {-1.8f, 0, 0}, "A");
    SpriteRenderer* b = AddSprite({40, 40, 200, 255}, 40, 40, {1.8f, 0, 0}, "B");
    b->gameObject().SetLayer(3);
    Material occupied("Hidden/Occupied");
    occupied.SetColor("_Color", Color{1, 1, 0, 1});
    // As large as the screen, so the mask's pixels and the screen's have the same coordinates.
    RenderTexture mask(720, 1280);
    // Cleared to alpha 0, which marks the pixels that no renderer touched.
    mask.Clear(Color32{0, 0, 0, 0});
    std::vector<Renderer*> chosen{a};
    // -1 has every layer bit set, so the layer mask leaves nothing out. The result is the number
    // of renderers drawn.
    EXPECT_EQ(module_->DrawSelected(*camera_, chosen, -1, &occupied, mask), 1);
    int marked = 0;
    for (int y = 0; y < 1280; ++y) {
        for (int x = 0; x < 720; ++x) {
            const Color32 p = mask.GetPixel32(x, y);
            if (p.a == 0) continue;
            ++marked;
            ASSERT_TRUE(x >= 160 && x < 200 && y >= 620 && y < 660) << x << "," << y;
            ASSERT_EQ(p, (Color32{255, 255, 0, 255}));
        }
    }
    // The loop shows that nothing lies outside A's square; the count shows that the square has no
    // gaps.
    EXPECT_EQ(marked, 40 * 40);

    // A renderer on a layer outside the mask is left out; the world's own drawing is untouched.
    mask.Clear(Color32{0, 0, 0, 0});
    std::vector<Renderer*> onlyB{b};
    // The complement of bit 3 allows every layer but B's, so B is skipped although it is in the
    // list.
    EXPECT_EQ(module_->DrawSelected(*camera_, onlyB, ~(1 << 3), &occupied, mask), 0);
    EXPECT_EQ(mask.GetPixel32(540, 640).a, 0);
    h_.Step();
    EXPECT_EQ(At(180, 640), (Color32{200, 40, 40, 255}));
    EXPECT_EQ(At(540, 640), (Color32{40, 40, 200, 255}));
    // The replacement was used for that one draw and never stored on the renderer.
    EXPECT_EQ(a->material, nullptr);
}

TEST_F(PassWorld, PostProcessPassesChainInComponentOrder) {
    AddSprite({255, 0, 0, 255}, 40, 40, {0, 0, 0});
    auto grey = std::make_shared<Material>("Screen/Gray");
    auto* first = camera_->gameObject().AddComponent<PostProcessPass>();
    first->material = grey;
    h_.Step();
    // No amount is set anywhere yet, and the result is fully grey, so the pass takes a missing
    // amount as 1.
    EXPECT_EQ(At(360, 640), (Color32{76, 76, 76, 255}));
    // A property set from code on the pass, over the shared material.
    first->properties.SetFloat("_LuminosityAmount", 0.5f);
    h_.Step();
    EXPECT_EQ(At(360, 640), (Color32{166, 38, 38, 255}));
    // The fallback comes back, so the material still has no amount of its own; the 0.5 lives only
    // in the pass component's properties.
    EXPECT_EQ(grey->GetFloatOr("_LuminosityAmount", -1), -1) << "the material is not changed";
    // A second pass works on the first one's output; one without a material copies.
    auto halfGrey = std::make_shared<Material>("Screen/Gray");
    halfGrey->SetFloat("_LuminosityAmount", 0.5f);
    camera_->gameObject().AddComponent<PostProcessPass>()->material = halfGrey;
    camera_->gameObject().AddComponent<PostProcessPass>();
    // Red becomes (166 * 128 + 76 * 128 + 128) >> 8 = 121, green and blue (38 * 128 + 76 * 128 +
    // 128) >> 8 = 57. The third pass, with no material, must hand this on unchanged.
    h_.Step();
    EXPECT_EQ(At(360, 640), (Color32{121, 57, 57, 255}));  // (166, 38, 38) half way to its luminance 76
}

TEST_F(PassWorld, TextureTurnsAndClipRectangleHides) {
    // Quarters: red bottom-left, green bottom-right, blue top-left, white top-right.
    auto t = std::make_shared<Texture2D>(2, 2);
    t->filterMode = FilterMode::Point;
    t->SetPixel32(0, 0, {255, 0, 0, 255});
    t->SetPixel32(1, 0, {0, 255, 0, 255});
    t->SetPixel32(0, 1, {0, 0, 255, 255});
    t->SetPixel32(1, 1, {255, 255, 255, 255});
    t->Apply();
    Object* o = world().CreateObject("Turned");
    // Two texels are 0.02 units, times 40 is 0.8 units, so the sprite covers x 320..400 and y
    // 600..680 with 40 pixels to a texel.
    o->transform().SetLocalScale({40, 40, 1});  // 80 x 80 pixels about the middle
    auto* r = o->AddComponent<SpriteRenderer>();
    r->sprite = Sprite::Create(t, {0, 0, 2, 2}, {0.5f, 0.5f});
    auto turn = std::make_shared<Material>("Unlit/RotateUV");
    r->material = turn;
    // Draws a frame first, so changes to the material count, then reads the middle of each
    // quarter: bottom-left, bottom-right, top-left, top-right.
    auto corners = [&] {
        h_.Step();
        return std::vector<Color32>{At(340, 620), At(380, 620), At(340, 660), At(380, 660)};
    };
    const Color32 red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255}, white{255, 255, 255, 255};
    EXPECT_EQ(corners(), (std::vector<Color32>{red, green, blue, white}));
    turn->SetFloat("_Angle", std::numbers::pi_v<float> / 2);  // a quarter turn counter-clockwise
    // The picture itself turns: blue comes down from the top left to the bottom left, and red
    // moves on to the bottom right.
    EXPECT_EQ(corners(), (std::vector<Color32>{blue, red, white, green}));

    // The clip rectangle in world units: only the left half (x < 0) shows.
    auto clip = std::make_shared<Material>("Sprites/ClipRect");
    // The order is min x, min y, max x, max y.
    clip->SetVector("_ClipRect", {-10, -10, 0, 10});
    r->material = clip;
    EXPECT_EQ(corners(), (std::vector<Color32>{red, green, blue, white})) << "off until _UseClipRect";
    clip->SetFloat("_UseClipRect", 1);
    const Color32 black{0, 0, 0, 255};
    // Pixel 340 is x = -0.2 and is kept; pixel 380 is x = 0.2 and is cut, showing the black
    // background.
    EXPECT_EQ(corners(), (std::vector<Color32>{red, black, blue, black}));
    // From the renderer's property block, over the material.
    MaterialPropertyBlock block;
    // Now x 0..10 and y -10..0, which leaves only the bottom-right quarter. The block sets the
    // rectangle alone; the switch _UseClipRect still comes from the material.
    block.SetVector("_ClipRect", {0, -10, 10, 0});
    r->SetPropertyBlock(block);
    EXPECT_EQ(corners(), (std::vector<Color32>{black, green, black, black}));
}

class ShowcasePasses : public testing::Test {
protected:
    // Loads the scene into a new engine each time, so no change leaks into the next picture.
    // `change` runs after loading, when the objects exist, and before the frames are drawn.
    PixelImage Render(const std::function<void(Engine&)>& change) {
        EngineHarness h(kRoot);
        h.engine().AddModule(std::make_unique<RenderModule>(h.engine()));
        EXPECT_TRUE(h.engine().scenes().LoadSceneNow("RenderShowcase"));
        if (change) change(h.engine());
        h.Step(2);
        return h.engine().FindModule<RenderModule>()->screen().ReadPixels();
    }
    // The result of the search is dereferenced unchecked, so the scene must hold an object of this
    // name.
    static Object& MainCamera(Engine& e) { return *e.world().Find("Main Camera"); }
};

TEST_F(ShowcasePasses, GreyScreen) {
    const PixelImage grey = Render([](Engine& e) {
        MainCamera(e).AddComponent<PostProcessPass>()->material = std::make_shared<Material>("Screen/Gray");
    });
    EXPECT_TRUE(MatchesGolden(grey, kGolden / "ShowcaseGray.png", kTolerance));
    // The UI canvas along the bottom is drawn after the cameras, so it keeps its colours.
    for (int y = 160; y < grey.height; y += 7) {
        for (int x = 0; x < grey.width; x += 7) {
            const Color32 p = grey.at(x, y);
            ASSERT_TRUE(p.r == p.g && p.g == p.b) << x << "," << y;
        }
    }
}

TEST_F(ShowcasePasses, OutlineOfOneSprite) {
    Bounds crate;
    const PixelImage plain = Render([&](Engine& e) {
        // The bounds are copied out here because the engine and its objects are gone once Render
        // returns.
        crate = e.world().Find("Crate")->GetComponent<SpriteRenderer>()->bounds();
    });
    const PixelImage outlined = Render([](Engine& e) {
        auto* outline = MainCamera(e).AddComponent<SelectionOutline>();
        outline->targets.push_back(e.world().Find("Crate"));
        outline->outlineWidth = 5;
    });
    EXPECT_TRUE(MatchesGolden(outlined, kGolden / "ShowcaseOutline.png", kTolerance));
    // Every changed pixel is outline green, within the outline's reach of the crate's box.
    const float x0 = 360 + crate.min().x * 100 - 6, x1 = 360 + crate.max().x * 100 + 6;
    const float y0 = 640 + crate.min().y * 100 - 6, y1 = 640 + crate.max().y * 100 + 6;
    int changed = 0;
    for (int y = 0; y < plain.height; ++y) {
        for (int x = 0; x < plain.width; ++x) {
            if (plain.at(x, y) == outlined.at(x, y)) continue;
            ++changed;
            ASSERT_EQ(outlined.at(x, y), (Color32{0, 255, 0, 255})) << x << "," << y;
            ASSERT_TRUE(x >= x0 && x <= x1 && y >= y0 && y <= y1) << x << "," << y;
        }
    }
    // Without this, an outline that drew nothing would pass the loop above.
    EXPECT_GT(changed, 500);

    // Without targets the picture is unchanged.
    const PixelImage none = Render([](Engine& e) { MainCamera(e).AddComponent<SelectionOutline>(); });
    // Compared with no tolerance, so merely having the component on the camera may not alter a
    // single pixel.
    EXPECT_TRUE(ImageComparison::Compare(none, plain, {0, 0.0}).matches);
}

}  // namespace
