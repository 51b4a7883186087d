// A frame of a line-drawing level: 20 lines drawn by the physics line mode (24 segments each, a
// stroke every 0.9 s) fall and pile up on a floor and two shelves while the finger draws the next one.
// Measured over the first 1.5 s after the twentieth line is finished, when the pile is busiest; the
// level is drawn again (untimed) every 90 frames. The second case does the same in the water tap's
// fixture scene (tests/fixtures/water) while the tap pours (about 180 drops under physics at once).
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/input/Touch.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2DWorld.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/scene/SceneManager.h"
#include "engine/view/Camera.h"
#include "modes/GModePhysicsLine.h"
#include "shell/ScriptedShell.h"
#include "shell/ShellModule.h"

namespace {

using namespace engine;

constexpr int kLines = 20;
constexpr int kStrokeFrames = 24;
constexpr int kMeasuredFrames = 90;
constexpr int kGapFrames = 30;

// The screen point of a world point: the camera below sees 7.2 x 12.8 units on 720 x 1280 pixels.
Vector2 Screen(float x, float y) {
    return {360.0f + x * 100.0f, 640.0f + y * 100.0f};
}

void Push(Engine& engine, PointerInput::Kind kind, Vector2 at) {
    PointerInput e;
    e.kind = kind;
    e.position = at;
    engine.input().Push(e);
}

// A wavy stroke at height y, one sample a frame; `release` lifts the finger at its end.
void DrawStroke(Engine& engine, float y, int frames, bool release) {
    Push(engine, PointerInput::Kind::Down, Screen(-3.0f, y));
    engine.Step();
    for (int f = 1; f <= frames; ++f) {
        const float u = static_cast<float>(f) / static_cast<float>(frames);
        Push(engine, PointerInput::Kind::Move, Screen(-3.0f + 5.6f * u, y + 0.3f * std::sin(u * 9.0f)));
        engine.Step();
    }
    if (release) {
        Push(engine, PointerInput::Kind::Up, Screen(2.6f, y));
        engine.Step();
    }
}

struct Level {
    std::unique_ptr<Engine> engine;
    rv::GModePhysicsLine* mode = nullptr;
};

const std::filesystem::path kWaterAssets =
    std::filesystem::path(RV_DEFAULT_ASSETS) / ".." / "tests" / "fixtures" / "water";

// The level; with `pouring`, inside the water tap's scene (its camera at size 6.4 too) with the tap on.
Level BuildLevel(bool pouring = false) {
    Level level;
    EngineConfig config;
    config.headless = true;
    config.fps = 60;
    if (pouring) config.assetsRoot = kWaterAssets;
    level.engine = std::make_unique<Engine>(config);
    // The pencil's vibration goes to a shell, as in the game.
    shell::ShellModule::Install(*level.engine, std::make_unique<shell::ScriptedShell>());
    World& w = level.engine->world();
    if (pouring) {
        level.engine->assets().AddFallbackRoot(RV_DEFAULT_ASSETS);
        if (!level.engine->scenes().LoadSceneNow("WaterTap")) return {};
    } else {
        Object* cam = w.CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0.0f, 0.0f, -10.0f});
        auto* camera = cam->AddComponent<Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 6.4f;
    }
    auto box = [&](const char* name, Vector2 pos, Vector2 size, float angle) {
        Object* o = w.CreateObject(name);
        o->transform().SetPosition({pos.x, pos.y, 0.0f});
        o->transform().SetEulerAngles({0.0f, 0.0f, angle});
        o->AddComponent<BoxCollider2D>()->SetSize(size);
    };
    box("Floor", {0.0f, -6.0f}, {7.0f, 1.0f}, 0.0f);
    box("ShelfL", {-1.8f, -2.0f}, {3.0f, 0.2f}, -10.0f);
    box("ShelfR", {1.8f, -3.5f}, {3.0f, 0.2f}, 10.0f);
    Object* drawer = w.CreateObject("Drawer");
    level.mode = drawer->AddComponent<rv::GModePhysicsLine>();
    level.mode->m_MaxLineCount = kLines + 1;
    level.mode->m_DrawLengthThreshold = 1e6f;
    level.engine->Step();
    level.mode->Begin(nullptr);
    // Strokes drawn one after another high up, each out of the way of the next before it starts.
    for (int i = 0; i < kLines; ++i) {
        DrawStroke(*level.engine, 5.0f - 0.15f * static_cast<float>(i % 4), kStrokeFrames, true);
        for (int f = 0; f < kGapFrames; ++f) level.engine->Step();
    }
    // The finger goes down for the next stroke; the measured frames draw it.
    Push(*level.engine, PointerInput::Kind::Down, Screen(-3.0f, 4.5f));
    level.engine->Step();
    return level;
}

void FrameWith20DrawnLines(benchmark::State& state, bool pouring) {
    Level level = BuildLevel(pouring);
    if (!level.engine) {
        state.SkipWithError("the WaterTap scene does not load");
        return;
    }
    int frame = 0;
    double segments = 0.0;
    for (auto _ : state) {
        if (frame == kMeasuredFrames) {
            state.PauseTiming();
            level.engine.reset();
            level = BuildLevel(pouring);
            frame = 0;
            state.ResumeTiming();
        }
        const float u = static_cast<float>(frame) / kMeasuredFrames;
        Push(*level.engine, PointerInput::Kind::Move, Screen(-3.0f + 5.0f * u, 4.5f + 0.5f * std::sin(u * 7.0f)));
        level.engine->Step();
        ++frame;
    }
    Physics2DWorld& w = PhysicsModule::Of(*level.engine).world2D();
    for (const auto& line : level.mode->lines()) segments += line ? line->transform().childCount() : 0;
    state.counters["lines"] = static_cast<double>(level.mode->lines().size());
    state.counters["segments"] = segments;
    state.counters["bodies"] = static_cast<double>(w.bodyCount());
    state.counters["touching"] = static_cast<double>(w.touchingPairCount());
    if (pouring) {
        if (Object* tap = level.engine->world().Find("Tap"))
            state.counters["drops"] = static_cast<double>(tap->transform().childCount() - 1);
    }
}

void BM_FrameWith20DrawnLines(benchmark::State& state) {
    FrameWith20DrawnLines(state, false);
}
BENCHMARK(BM_FrameWith20DrawnLines)->Unit(benchmark::kMicrosecond);

void BM_FrameWith20DrawnLinesAndThePouringTap(benchmark::State& state) {
    FrameWith20DrawnLines(state, true);
}
BENCHMARK(BM_FrameWith20DrawnLinesAndThePouringTap)->Unit(benchmark::kMicrosecond);

}  // namespace
