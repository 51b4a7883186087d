// The water tap pouring in its fixture scene (tests/fixtures/water): a tap making a drop a frame that
// lives 3 s (about 180 drops under physics at once), running down a ramp into a basin. Measured once
// the stream is steady, per frame: logic and physics alone, and the whole frame with the water look.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/RenderModule.h"
#include "engine/scene/SceneManager.h"
#include "modes/WaterCamera.h"

namespace {

using namespace engine;

const std::filesystem::path kAssets =
    std::filesystem::path(RV_DEFAULT_ASSETS) / ".." / "tests" / "fixtures" / "water";

std::unique_ptr<Engine> PouringTap(bool render) {
    EngineConfig config;
    config.assetsRoot = kAssets;
    config.headless = true;
    auto e = std::make_unique<Engine>(config);
    e->assets().AddFallbackRoot(RV_DEFAULT_ASSETS);
    if (render) e->AddModule(std::make_unique<RenderModule>(*e));
    if (!e->scenes().LoadSceneNow("WaterTap")) return nullptr;
    for (int i = 0; i < 60 * 4; ++i) e->Step();  // past the first drops' life: a steady stream
    return e;
}

void BM_WaterTapPouring(benchmark::State& state) {
    auto e = PouringTap(false);
    if (!e) {
        state.SkipWithError("the WaterTap scene does not load");
        return;
    }
    for (auto _ : state) e->Step();
    state.counters["drops"] = static_cast<double>(e->world().Find("Tap")->transform().childCount() - 1);
}
BENCHMARK(BM_WaterTapPouring)->Unit(benchmark::kMillisecond);

void BM_WaterTapFrame(benchmark::State& state) {
    auto e = PouringTap(true);
    if (!e) {
        state.SkipWithError("the WaterTap scene does not load");
        return;
    }
    auto* module = e->FindModule<RenderModule>();
    if (const char* png = std::getenv("RV_BENCH_PNG")) {  // to look at the measured frame
        std::string error;
        if (!ImageCodec::SavePng(png, module->screen().ReadPixels(), error)) state.SkipWithError(error.c_str());
    }
    for (auto _ : state) {
        e->Step();
        benchmark::DoNotOptimize(module->screen().pixels().data());
    }
    state.counters["dropsDrawn"] =
        e->world().Find("Main Camera")->GetComponent<rv::WaterCamera>()->dropsDrawn();
}
BENCHMARK(BM_WaterTapFrame)->Unit(benchmark::kMillisecond);

}  // namespace
