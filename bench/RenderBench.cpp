// Software rendering of the logical screen (720 x 1280), headless, on one core.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/DrawContext.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Font.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderModule.h"
#include "engine/render/PostProcessPass.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SelectionOutline.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLayout.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/view/Camera.h"

namespace {

using namespace engine;

// RV_DEFAULT_ASSETS is a macro set outside this code; the path steps up from it to reach the
// render fixtures.
const std::filesystem::path kAssets =
    std::filesystem::path(RV_DEFAULT_ASSETS) / ".." / "tests" / "fixtures" / "render";

// A busy frame: a full-screen backdrop; 200 sprites of about 64 x 64 pixels on average (a sixth of
// them rotated, a fifth scaled by 1.3, a fifth sliced panels), about one more screen of pixels; 20
// lines with round corners and caps; a 200-triangle mesh with vertex colours; 30 texts in both
// scripts.
void BuildBusyScene(Engine& e) {
    World& w = e.world();
    Object* camObj = w.CreateObject("Camera");
    camObj->transform().SetPosition({0, 0, -10});
    camObj->SetTag("MainCamera");
    camObj->AddComponent<Camera>();
    AssetDatabase& db = e.assets();
    w.CreateObject("Backdrop")->AddComponent<SpriteRenderer>()->sprite = Sprite::Load(db, "Texture/Backdrop");

    const char* pictures[] = {"Texture/Badge", "Texture/Crate", "Texture/Atlas#star", "Texture/Atlas#heart",
                              "Texture/Panel"};
    const float scales[] = {1.0f, 0.6f, 0.5f, 0.5f, 1.0f};  // 64, 72, 64, 64 pixels, and 140 x 60 panels
    for (int i = 0; i < 200; ++i) {
        Object* o = w.CreateObject("Sprite");
        // Spreads the sprites without random numbers: x runs from -3.2 to 3.1 and y from -6.0 to
        // 5.9. Sprite 5 gets 185 % 64 = 57 and 265 % 120 = 25, so it sits at (2.5, -3.5). The pair
        // of remainders repeats only after 960 steps, so no two of the 200 share a place.
        o->transform().SetPosition({-3.2f + static_cast<float>((i * 37) % 64) / 10.0f,
                                    -6.0f + static_cast<float>((i * 53) % 120) / 10.0f, 0});
        // Sprite 6 turns by 42 degrees and sprite 60 by 420 % 360 = 60; sprite 0 is in this group
        // too but its angle is 0.
        if (i % 6 == 0) o->transform().SetEulerAngles({0, 0, static_cast<float>(i * 7 % 360)});
        // Only the crates, i % 5 == 1, get the extra factor: 0.6 * 1.3 = 0.78.
        const float k = scales[i % 5] * (i % 5 == 1 ? 1.3f : 1.0f);
        o->transform().SetLocalScale({k, k, 1});
        auto* r = o->AddComponent<SpriteRenderer>();
        r->sprite = Sprite::Load(db, pictures[i % 5]);
        // Orders 0 to 6, below the lines at 8, the mesh at 9 and the texts at 10. As 7 and 5 share
        // no factor, each order gets a mix of all five pictures.
        r->sortingOrder = i % 7;
        // Index 4 is the panel picture. Its size is in world units, 1.4 x 0.6 for the 140 x 60
        // pixels noted above.
        if (i % 5 == 4) {
            r->drawMode = SpriteRenderer::DrawMode::Sliced;
            r->size = {1.4f, 0.6f};
        }
    }
    for (int i = 0; i < 20; ++i) {
        auto* line = w.CreateObject("Line")->AddComponent<LineRenderer>();
        // Zigzags from y = -5.5 up to 4.95. Each rises by 0.4 at its second and fourth point, and
        // the 0.55 step keeps neighbours, at most 0.12 wide, from touching.
        const float y = -5.5f + static_cast<float>(i) * 0.55f;
        line->positions = {{-3, y, 0}, {-1.5f, y + 0.4f, 0}, {0, y, 0}, {1.5f, y + 0.4f, 0}, {3, y, 0}};
        line->startWidth = 0.12f;
        line->endWidth = 0.06f;
        line->numCapVertices = 4;
        line->numCornerVertices = 4;
        line->startColor = {1, 0.4f, 0.2f, 1};
        // Alpha falls from 1 to 0.7 along the line, so its far end lets the picture behind show
        // through.
        line->endColor = {0.2f, 0.4f, 1, 0.7f};
        line->sortingOrder = 8;
    }
    auto mesh = std::make_shared<Mesh>();
    std::vector<Vector3> verts;
    std::vector<Color> colors;
    std::vector<int> tris;
    // A grid of 11 x 11 = 121 vertices, 0.2 apart, covering -1 to 1 both ways. Red grows with x
    // and green with y, so the colours vary across the triangles.
    for (int y = 0; y <= 10; ++y) {
        for (int x = 0; x <= 10; ++x) {
            verts.push_back({static_cast<float>(x) * 0.2f - 1, static_cast<float>(y) * 0.2f - 1, 0});
            colors.push_back({static_cast<float>(x) / 10.0f, static_cast<float>(y) / 10.0f, 0.5f, 1});
        }
    }
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            // The cell's first corner; a row holds 11 vertices, so a + 11 is the one above it and
            // a + 12 the opposite corner. Cell x = 3, y = 2 has a = 25 and gives triangles 25, 26,
            // 37 and 25, 37, 36. The 100 cells make 200 triangles.
            const int a = y * 11 + x;
            tris.insert(tris.end(), {a, a + 1, a + 12, a, a + 12, a + 11});
        }
    }
    mesh->SetVertices(verts);
    mesh->SetColors(colors);
    mesh->SetTriangles(tris);
    Object* meshObj = w.CreateObject("Mesh");
    meshObj->AddComponent<MeshFilter>()->mesh = mesh;
    meshObj->AddComponent<MeshRenderer>()->sortingOrder = 9;
    for (int i = 0; i < 30; ++i) {
        Object* o = w.CreateObject("Text");
        // Three columns, at x = -1.8, 0 and 1.8, and ten rows from y = -6.0 to 4.8; i / 3 is a
        // whole-number division that gives the row.
        o->transform().SetPosition(
            {-1.8f + static_cast<float>(i % 3) * 1.8f, -6.0f + static_cast<float>(i / 3) * 1.2f, 0});
        auto* t = o->AddComponent<TextRenderer>();
        // Odd texts mix Latin and Chinese; even ones carry a colour tag, such as 480 coins for i =
        // 4.
        t->text = i % 2 ? "Level " + std::to_string(i + 1) + " 第" + std::to_string(i + 1) + "关"
                        : "<color=#FFCC00>" + std::to_string(i * 120) + "</color> coins";
        // Sizes 24, 30, 36 and 42. As the size follows i % 4, the tagged texts get 24 or 36 and
        // the mixed ones 30 or 42.
        t->fontSize = 24 + (i % 4) * 6;
        t->sortingOrder = 10;
    }
}

void BM_BusyFrame(benchmark::State& state) {
    EngineConfig config;
    config.assetsRoot = kAssets;
    config.headless = true;
    Engine e(config);
    e.AddModule(std::make_unique<RenderModule>(e));
    BuildBusyScene(e);
    e.Step();  // glyphs and layouts made once
    auto* module = e.FindModule<RenderModule>();
    for (auto _ : state) {
        e.Step();
        // Handing the pixel pointer to DoNotOptimize keeps the compiler from treating the drawn
        // picture as unused.
        benchmark::DoNotOptimize(module->screen().pixels().data());
    }
    state.counters["drawn"] = module->stats().renderersDrawn;
}
BENCHMARK(BM_BusyFrame)->Unit(benchmark::kMillisecond);

// The busy frame through a full-screen grey pass (the camera draws into a picture first, which the
// pass turns grey onto the screen).
void BM_BusyFrameGreyPass(benchmark::State& state) {
    EngineConfig config;
    config.assetsRoot = kAssets;
    config.headless = true;
    Engine e(config);
    e.AddModule(std::make_unique<RenderModule>(e));
    BuildBusyScene(e);
    auto grey = std::make_shared<Material>("Screen/Gray");
    grey->SetFloat("_LuminosityAmount", 0.5f);
    // The pass goes on the camera's own object, found by the name BuildBusyScene gave it.
    e.world().Find("Camera")->AddComponent<PostProcessPass>()->material = grey;
    // One untimed step with the pass in place, so first-use work stays out of the measurement.
    e.Step();
    auto* module = e.FindModule<RenderModule>();
    for (auto _ : state) {
        e.Step();
        benchmark::DoNotOptimize(module->screen().pixels().data());
    }
}
BENCHMARK(BM_BusyFrameGreyPass)->Unit(benchmark::kMillisecond);

// The busy frame with one of its sprites outlined: its shape drawn into a mask through the shape
// pass, then the outline composite over the whole picture.
void BM_BusyFrameOutline(benchmark::State& state) {
    EngineConfig config;
    config.assetsRoot = kAssets;
    config.headless = true;
    Engine e(config);
    e.AddModule(std::make_unique<RenderModule>(e));
    BuildBusyScene(e);
    auto* outline = e.world().Find("Camera")->AddComponent<SelectionOutline>();
    // All 200 sprites share this name and Find returns a single object, so just one of them is
    // outlined.
    outline->targets.push_back(e.world().Find("Sprite"));
    e.Step();
    auto* module = e.FindModule<RenderModule>();
    // The saved picture is the one left by the untimed step above. If saving fails, the error set
    // here makes the timing loop below run no iterations.
    if (const char* png = std::getenv("RV_BENCH_PNG")) {  // to look at the measured frame
        std::string error;
        if (!ImageCodec::SavePng(png, module->screen().ReadPixels(), error)) state.SkipWithError(error.c_str());
    }
    for (auto _ : state) {
        e.Step();
        benchmark::DoNotOptimize(module->screen().pixels().data());
    }
}
BENCHMARK(BM_BusyFrameOutline)->Unit(benchmark::kMillisecond);

// An in-level screen's UI over the busy scene: a top bar with the level number and coins, a progress
// bar, hint/skip/replay buttons with labels, a tip line and 20 small badges; about 60 UI objects.
void BuildHud(Engine& e) {
    World& w = e.world();
    Object* canvas = w.CreateObject("Canvas");
    canvas->AddComponent<Canvas>()->sortingOrder = 10;
    // Makes a child of parent with a RectTransform and returns the object, so that callers can add
    // an Image, a Button or a label to it.
    auto rect = [&](Object* parent, const char* name, Vector2 pos, Vector2 size) {
        Object* o = w.CreateObject(name, &parent->transform());
        auto* r = o->AddComponent<RectTransform>();
        r->SetSizeDelta(size);
        r->SetAnchoredPosition(pos);
        return o;
    };
    auto label = [&](Object* parent, const std::string& text, int size) {
        Object* o = rect(parent, "Label", {0, 0}, {0, 0});
        // With the anchors at the parent's opposite corners and a size delta of zero, the label's
        // rectangle is exactly its parent's, and the centred text follows the parent's size.
        o->GetComponent<RectTransform>()->SetAnchors({0, 0}, {1, 1});
        auto* t = o->AddComponent<Text>();
        t->text = text;
        t->fontSize = size;
        t->alignment = TextAnchor::MiddleCenter;
        t->raycastTarget = false;
    };
    Object* bar = rect(canvas, "TopBar", {0, 590}, {720, 100});
    bar->AddComponent<Image>()->color = {0.1f, 0.1f, 0.2f, 0.8f};
    label(rect(bar, "Level", {-200, 0}, {240, 80}), "第 12 关 Level 12", 34);
    label(rect(bar, "Coins", {220, 0}, {200, 80}), "<color=#FFCC00>1250</color>", 34);
    Object* progress = rect(canvas, "Progress", {0, 500}, {600, 24});
    progress->AddComponent<Image>()->color = {0.2f, 0.2f, 0.2f, 1};
    // The fill is 420 wide and shifted by -90, so its left edge is at -90 - 210 = -300, the same
    // as that of the 600 wide bar; it covers 70 percent of it.
    auto* fill = rect(progress, "Fill", {-90, 0}, {420, 24})->AddComponent<Image>();
    fill->color = {0.3f, 0.8f, 0.4f, 1};
    const char* names[] = {"Hint 提示", "Skip 跳过", "Replay 重玩"};
    for (int i = 0; i < 3; ++i) {
        // Centres at -230, 0 and 230 with a width of 200 leave gaps of 30 between the buttons.
        Object* b = rect(canvas, "Button", {-230.0f + 230.0f * i, -560}, {200, 90});
        b->AddComponent<Image>()->color = {0.9f, 0.6f, 0.2f, 1};
        b->AddComponent<Button>();
        label(b, names[i], 30);
    }
    label(rect(canvas, "Tip", {0, -440}, {680, 80}), "拖动钥匙打开门 Drag the key to the door", 28);
    for (int i = 0; i < 20; ++i) {
        // Badges step by 34 from -330 to 316 and are 28 wide, so they stay 6 apart. Their alpha of
        // 0.9 means they are blended with what is behind them.
        rect(canvas, "Badge", {-330.0f + 34.0f * i, 440}, {28, 28})->AddComponent<Image>()->color = {1, 1, 1, 0.9f};
    }
}

void BM_BusyFrameWithHud(benchmark::State& state) {
    EngineConfig config;
    config.assetsRoot = kAssets;
    config.headless = true;
    Engine e(config);
    e.AddModule(std::make_unique<RenderModule>(e));
    BuildBusyScene(e);
    BuildHud(e);
    e.Step();  // glyphs and layouts made once
    auto* module = e.FindModule<RenderModule>();
    if (const char* png = std::getenv("RV_BENCH_PNG")) {  // to look at the measured frame
        std::string error;
        if (!ImageCodec::SavePng(png, module->screen().ReadPixels(), error)) state.SkipWithError(error.c_str());
    }
    for (auto _ : state) {
        e.Step();
        benchmark::DoNotOptimize(module->screen().pixels().data());
    }
}
BENCHMARK(BM_BusyFrameWithHud)->Unit(benchmark::kMillisecond);

// Worst case for the rasterizer: 200 bilinear 64 x 64 sprites, every one rotated, over an opaque backdrop.
void BM_RotatedSprites(benchmark::State& state) {
    // Draws straight into a picture through a DrawContext, with no Engine, World or components, so
    // the time is that of the drawing calls alone.
    RenderTexture screen(720, 1280);
    DrawContext ctx(screen);
    auto tex = std::make_shared<Texture2D>(64, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            // 31.5 is the middle of the pixel indices 0 to 63, so this makes a disc of radius 30
            // with clear corners. The colour factor 4 gives at most 63 * 4 = 252, which still fits
            // a byte.
            const float d = std::hypot(static_cast<float>(x) - 31.5f, static_cast<float>(y) - 31.5f);
            tex->SetPixel32(
                x, y,
                d < 30 ? Color32{static_cast<std::uint8_t>(x * 4), 128, static_cast<std::uint8_t>(y * 4), 255}
                       : Color32{0, 0, 0, 0});
        }
    }
    tex->Apply();
    // As large as the target and drawn opaque at the start of each iteration, so the sprites are
    // always blended over the same fresh picture.
    auto bg = std::make_shared<Texture2D>(720, 1280, Color32{40, 60, 90, 255});
    // Argument 0 draws the same sprites upright, as a baseline for the rotated run with argument
    // 1.
    const bool rotate = state.range(0) != 0;
    for (auto _ : state) {
        ctx.DrawTexture(bg.get(), {0, 0, 720, 1280}, {0, 0, 1, 1}, Color::White(), BlendMode::Opaque);
        for (int i = 0; i < 200; ++i) {
            // Centres fall in 40 to 679 across and 40 to 1239 down. An upright sprite reaches 32
            // from its centre and stays inside the target; a turned corner can reach about 45 and
            // so stick out a few pixels past the edge.
            const float cx = 40.0f + static_cast<float>((i * 37) % 640),
                        cy = 40.0f + static_cast<float>((i * 91) % 1200);
            // The added 0.05 turns sprite 0 as well, which would otherwise have an angle of 0.
            const float a = rotate ? static_cast<float>(i) * 0.1f + 0.05f : 0.0f;
            // Cosine and sine already scaled by the half size 32, so each corner is the centre
            // plus sums of them. At angle 0, c is 32 and s is 0, and the corners are (cx - 32, cy
            // - 32), (cx + 32, cy - 32), (cx + 32, cy + 32) and (cx - 32, cy + 32), in step with
            // the texture corners given beside them.
            const float c = std::cos(a) * 32, s = std::sin(a) * 32;
            std::array<DrawVertex, 4> q{DrawVertex{{cx - c + s, cy - s - c}, {0, 0}, {255, 255, 255, 255}},
                                        DrawVertex{{cx + c + s, cy + s - c}, {1, 0}, {255, 255, 255, 255}},
                                        DrawVertex{{cx + c - s, cy + s + c}, {1, 1}, {255, 255, 255, 255}},
                                        DrawVertex{{cx - c - s, cy - s + c}, {0, 1}, {255, 255, 255, 255}}};
            ctx.DrawQuad(tex.get(), q);
        }
        benchmark::DoNotOptimize(screen.pixels().data());
    }
}
BENCHMARK(BM_RotatedSprites)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Laying out a two-line mixed text from cached glyphs (what a changed label costs).
void BM_TextLayout(benchmark::State& state) {
    AssetDatabase db(kAssets);
    TextSettings s;
    s.font = Font::Load(db, "Font/Main");
    s.fontSize = 32;
    s.width = 400;
    const std::string text = "A line of <color=red>text</color> that wraps, 还有一些中文字符在这里。";
    // The result is dropped; this first build gets the glyphs made, so the loop measures layout
    // and not glyph creation.
    TextLayout::Build(s, text);
    // The layout is a temporary that lives to the end of this statement, so the glyph pointer is
    // still valid when DoNotOptimize takes it. Its destruction is part of the measured time.
    for (auto _ : state) benchmark::DoNotOptimize(TextLayout::Build(s, text).glyphs().data());
}
BENCHMARK(BM_TextLayout)->Unit(benchmark::kMicrosecond);

}  // namespace
