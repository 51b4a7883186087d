// One brush application of an erase mode, with the upload of the working texture it changed, on a
// 512 x 512 picture with the default brush (radius 50 pixels).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/PixelImage.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "modes/GModeEraseDrag.h"

namespace {

using namespace engine;

constexpr int kSize = 512;

std::shared_ptr<Sprite> Picture() {
    PixelImage image;
    image.width = kSize;
    image.height = kSize;
    image.pixels.reserve(static_cast<std::size_t>(kSize) * kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            image.pixels.push_back({static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 90, 255});
    return Sprite::Create(std::make_shared<Texture2D>(std::move(image)));
}

// A picture ready to erase: its working texture made and split from what draws sample by a first
// application in a corner, as after a level's first touch.
rv::GModeEraseDrag* NewMode(World& w, const std::shared_ptr<Sprite>& sprite) {
    Object* o = w.CreateObject("Picture");
    o->AddComponent<SpriteRenderer>()->sprite = sprite;
    o->AddComponent<BoxCollider2D>()->SetSize({5.12f, 5.12f});
    auto* mode = o->AddComponent<rv::GModeEraseDrag>();
    mode->m_FinishRate = 100;
    mode->CheckPoint({-2.5f, -2.5f, 0.0f});
    return mode;
}

std::unique_ptr<Engine> MakeEngine() {
    EngineConfig config;
    config.headless = true;
    return std::make_unique<Engine>(config);
}

// Each application clears a whole fresh disc (about 7850 pixels): 25 discs side by side, then a new
// picture (made outside the timing).
void BM_EraseBrushFreshDisc(benchmark::State& state) {
    auto engine = MakeEngine();
    const auto sprite = Picture();
    std::vector<Vector3> spots;
    for (int j = -2; j <= 2; ++j)
        for (int i = -2; i <= 2; ++i) spots.push_back({static_cast<float>(i), static_cast<float>(j), 0.0f});
    rv::GModeEraseDrag* mode = NewMode(engine->world(), sprite);
    std::size_t next = 0;
    for (auto _ : state) {
        if (next == spots.size()) {
            state.PauseTiming();
            engine->world().DestroyImmediate(&mode->gameObject());
            mode = NewMode(engine->world(), sprite);
            next = 0;
            state.ResumeTiming();
        }
        mode->CheckPoint(spots[next++]);
        benchmark::DoNotOptimize(mode->erasedPixels());
    }
}
BENCHMARK(BM_EraseBrushFreshDisc)->Unit(benchmark::kMicrosecond);

// Along a stroke: each application 4 pixels on from the last, clearing a crescent of new pixels, rows
// 100 pixels apart.
void BM_EraseBrushAlongAStroke(benchmark::State& state) {
    auto engine = MakeEngine();
    const auto sprite = Picture();
    rv::GModeEraseDrag* mode = NewMode(engine->world(), sprite);
    float x = -2.0f, y = -2.0f;
    for (auto _ : state) {
        mode->CheckPoint({x, y, 0.0f});
        benchmark::DoNotOptimize(mode->erasedPixels());
        x += 0.04f;
        if (x > 2.0f) {
            x = -2.0f;
            y += 1.0f;
        }
        if (y > 2.0f) {
            state.PauseTiming();
            engine->world().DestroyImmediate(&mode->gameObject());
            mode = NewMode(engine->world(), sprite);
            y = -2.0f;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_EraseBrushAlongAStroke)->Unit(benchmark::kMicrosecond);

}  // namespace
