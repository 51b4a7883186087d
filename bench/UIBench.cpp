// UI on the logical screen (720 x 1280), headless, on one core: laying out, drawing and raycasting a
// busy canvas.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIModule.h"

namespace {

using namespace engine;

// The fixtures are reached by climbing one level out of the default asset folder, so that folder
// and tests must share a parent.
const std::filesystem::path kAssets =
    std::filesystem::path(RV_DEFAULT_ASSETS) / ".." / "tests" / "fixtures" / "ui";

// The parent is dereferenced at once, so it must not be null. Position and size are relative to
// the parent's anchors, which callers may change afterwards.
RectTransform* Rect(World& w, Object* parent, const std::string& name, Vector2 position, Vector2 size) {
    Object* o = w.CreateObject(name, &parent->transform());
    auto* r = o->AddComponent<RectTransform>();
    r->SetSizeDelta(size);
    r->SetAnchoredPosition(position);
    return r;
}

// A menu screen: a full-screen backdrop, 12 rows of sliced buttons with labels (both scripts),
// 100 small icons, 6 radial fills and a masked picture; about 250 objects under one canvas.
void BuildMenu(Engine& e) {
    World& w = e.world();
    Object* canvas = w.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    auto frame = Sprite::Load(e.assets(), "Texture/Frame");
    auto round = Sprite::Load(e.assets(), "Texture/Round");
    RectTransform* back = Rect(w, canvas, "Backdrop", {0, 0}, {0, 0});
    // A zero size with anchors at opposite corners makes the rectangle fill its parent; the button
    // labels below use the same pair of settings.
    back->SetAnchors({0, 0}, {1, 1});
    back->gameObject().AddComponent<Image>()->color = {0.1f, 0.12f, 0.2f, 1};
    for (int i = 0; i < 12; ++i) {
        // Rows go down by 90 from y 560 to -430; with a height of 70 that leaves 20 between
        // neighbours.
        RectTransform* b = Rect(w, canvas, "Button", {0, 560.0f - 90.0f * i}, {420, 70});
        auto* img = b->gameObject().AddComponent<Image>();
        img->sprite = frame;
        img->type = Image::Type::Sliced;
        b->gameObject().AddComponent<Button>();
        RectTransform* l = Rect(w, &b->gameObject(), "Label", {0, 0}, {0, 0});
        l->SetAnchors({0, 0}, {1, 1});
        auto* t = l->gameObject().AddComponent<Text>();
        t->text = i % 2 ? "Level " + std::to_string(i) : "第 " + std::to_string(i) + " 关";
        t->fontSize = 32;
        t->alignment = TextAnchor::MiddleCenter;
        // Keeps the label out of the raycast, so a hit on a row comes from the button's image.
        t->raycastTarget = false;
    }
    // Ten columns by ten rows: the remainder picks the column and the integer division the row.
    // Icon 47 is column 7, row 4, at x 132 and y -488.
    for (int i = 0; i < 100; ++i) {
        RectTransform* r =
            Rect(w, canvas, "Icon", {-330.0f + (i % 10) * 66.0f, -400.0f - (i / 10) * 22.0f}, {40, 20});
        r->gameObject().AddComponent<Image>()->sprite = round;
    }
    for (int i = 0; i < 6; ++i) {
        RectTransform* r = Rect(w, canvas, "Timer", {-250.0f + 100.0f * i, 620}, {80, 80});
        auto* img = r->gameObject().AddComponent<Image>();
        img->sprite = round;
        img->type = Image::Type::Filled;
        // The fills run from 0.15 to 0.9, so no timer is empty or full and each one needs a
        // partial shape.
        img->fillAmount = 0.15f * (i + 1);
    }
    RectTransform* window = Rect(w, canvas, "Window", {250, -250}, {160, 160});
    window->gameObject().AddComponent<Image>()->sprite = round;
    window->gameObject().AddComponent<Mask>()->showMaskGraphic = false;
    // At 240 a side the picture is larger than its 160 window, so the mask has something to cut
    // off.
    Rect(w, &window->gameObject(), "Picture", {20, 20}, {240, 240})
        ->gameObject()
        .AddComponent<Image>()
        ->sprite = frame;
}

void BM_DrawMenu(benchmark::State& state) {
    Engine engine(EngineConfig{kAssets, {}, true, 60});
    engine.AddModule(std::make_unique<RenderModule>(engine));
    BuildMenu(engine);
    RenderModule* render = engine.FindModule<RenderModule>();
    render->Render();  // glyphs rendered once
    for (auto _ : state) {
        render->Render();
        // Makes the compiler treat memory as read and written here, so it cannot drop the frame's
        // stores as unused.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawMenu)->Unit(benchmark::kMillisecond);

// Runs without a render module, so only the UI side is measured.
void BM_RaycastMenu(benchmark::State& state) {
    Engine engine(EngineConfig{kAssets, {}, true, 60});
    BuildMenu(engine);
    UIModule& ui = UIModule::Of(engine);
    std::vector<RaycastResult> hits;
    int i = 0;
    for (auto _ : state) {
        // Clearing keeps the vector's capacity, so later iterations do not pay for growing it
        // again.
        hits.clear();
        // The point walks over x 360 to 480 and y 100 to 1178, inside the logical screen. As 7 and
        // 50 share no factor, 350 different points pass before one repeats.
        ui.Raycast({360.0f + static_cast<float>(i % 7) * 20.0f, 100.0f + static_cast<float>(i % 50) * 22.0f},
                   hits);
        benchmark::DoNotOptimize(hits.data());
        ++i;
    }
}
BENCHMARK(BM_RaycastMenu)->Unit(benchmark::kMicrosecond);

}  // namespace
