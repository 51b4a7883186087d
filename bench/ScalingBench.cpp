// Cost growth with load: each case runs at 1x, 10x and 100x its base size. Linear growth is about 10x
// per step; the budget is 12x for 10x the load.
//   ScalingBench --benchmark_filter=Bodies      2D bodies at constant density: moving in a walled box that
//                                               grows, and piled under gravity on a floor that widens
//   ScalingBench --benchmark_filter=Routines    components with Update, a tenth of them running routines
//   ScalingBench --benchmark_filter=Destroy     root objects destroyed in one frame
//   ScalingBench --benchmark_filter=Sprites     sprites created, then drawn with nine in ten culled
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2DWorld.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/view/Camera.h"

namespace engine {

// --- Components and routines -------------------------------------------------------------------
// 1 000 components a unit of load, each with an Update; one in ten keeps a routine running: it waits
// a few frames or a little game time, ends, and its component starts the next one in Update.
class ScalingWorker : public Component {
    RV_COMPONENT(ScalingWorker, Component)
public:
    bool runsRoutines = false;
    int phase = 0;
    int ticks = 0;
    RoutineHandle running;
    void Update() override {
        ++ticks;
        benchmark::DoNotOptimize(ticks);
        if (runsRoutines && !running.IsRunning()) running = StartCoroutine(Work(phase++));
    }
    Routine Work(int n) {
        if (n % 2 == 0) {
            for (int i = 0; i < 1 + n % 5; ++i) co_await NextFrame();
        } else {
            co_await WaitForSeconds(0.05f);
        }
    }
};
RV_REGISTER_TYPE(ScalingWorker)
void ScalingWorker::Describe(TypeBuilder<ScalingWorker>&) {}

}  // namespace engine

namespace {

using namespace engine;

void Scales(benchmark::internal::Benchmark* b) { b->Arg(1)->Arg(10)->Arg(100); }

// --- 2D bodies ---------------------------------------------------------------------------------
// 30 bodies a unit of load (circles and boxes in equal numbers) moving without gravity inside a
// walled square whose area grows with the load, so the density and the contacts per body stay the same.
constexpr int kBodiesPerLoad = 30;

std::unique_ptr<Engine> BuildBodies(int load) {
    EngineConfig config;
    config.headless = true;
    config.fps = 50;
    auto engine = std::make_unique<Engine>(config);
    World& w = engine->world();
    PhysicsModule::Of(*engine).world2D().SetGravity({0.0f, 0.0f});
    const int n = kBodiesPerLoad * load;
    const float half = 2.0f * std::sqrt(static_cast<float>(load)) + 0.5f;
    auto wall = [&](Vector2 at, Vector2 size) {
        Object* o = w.CreateObject("Wall");
        o->transform().SetPosition({at.x, at.y, 0.0f});
        o->AddComponent<BoxCollider2D>()->SetSize(size);
    };
    wall({0.0f, -half}, {2.0f * half + 1.0f, 0.5f});
    wall({0.0f, half}, {2.0f * half + 1.0f, 0.5f});
    wall({-half, 0.0f}, {0.5f, 2.0f * half + 1.0f});
    wall({half, 0.0f}, {0.5f, 2.0f * half + 1.0f});
    std::mt19937 random(7);
    std::uniform_real_distribution<float> pos(-half + 0.5f, half - 0.5f), vel(-2.0f, 2.0f);
    for (int i = 0; i < n; ++i) {
        Object* o = w.CreateObject("Body");
        o->transform().SetPosition({pos(random), pos(random), 0.0f});
        auto* rb = o->AddComponent<Rigidbody2D>();
        if (i % 2 == 0) {
            o->AddComponent<CircleCollider2D>()->SetRadius(0.15f);
        } else {
            o->AddComponent<BoxCollider2D>()->SetSize({0.3f, 0.3f});
        }
        rb->SetVelocity({vel(random), vel(random)});
    }
    for (int i = 0; i < 50; ++i) engine->Step();  // overlaps pushed apart, contacts settled
    return engine;
}

void BM_ScalingBodies(benchmark::State& state) {
    auto engine = BuildBodies(static_cast<int>(state.range(0)));
    PhysicsModule& physics = PhysicsModule::Of(*engine);
    for (auto _ : state) physics.Simulate(0.02f);
    state.counters["bodies"] = static_cast<double>(physics.world2D().bodyCount());
    state.counters["touching"] = static_cast<double>(physics.world2D().touchingPairCount());
}
BENCHMARK(BM_ScalingBodies)->Apply(Scales)->Unit(benchmark::kMicrosecond);

// The same load under gravity, piled on a floor whose width grows with the load: every body rests on
// others or on the static floor, as the water drops and blocks of a level do.
std::unique_ptr<Engine> BuildPile(int load) {
    EngineConfig config;
    config.headless = true;
    config.fps = 50;
    auto engine = std::make_unique<Engine>(config);
    World& w = engine->world();
    const int n = kBodiesPerLoad * load;
    const float half = 2.0f * static_cast<float>(load);
    Object* floor = w.CreateObject("Floor");
    floor->transform().SetPosition({0.0f, -0.25f, 0.0f});
    floor->AddComponent<BoxCollider2D>()->SetSize({2.0f * half + 1.0f, 0.5f});
    const int columns = 10 * load;
    for (int i = 0; i < n; ++i) {
        Object* o = w.CreateObject("Body");
        const float x = -half + (static_cast<float>(i % columns) + 0.5f) * (2.0f * half / static_cast<float>(columns));
        const float y = 0.3f + static_cast<float>(i / columns) * 0.35f;
        o->transform().SetPosition({x + (i % 3) * 0.01f, y, 0.0f});
        o->AddComponent<Rigidbody2D>();
        if (i % 2 == 0) {
            o->AddComponent<CircleCollider2D>()->SetRadius(0.15f);
        } else {
            o->AddComponent<BoxCollider2D>()->SetSize({0.3f, 0.3f});
        }
    }
    for (int i = 0; i < 50; ++i) engine->Step();
    return engine;
}

void BM_ScalingBodiesPile(benchmark::State& state) {
    auto engine = BuildPile(static_cast<int>(state.range(0)));
    PhysicsModule& physics = PhysicsModule::Of(*engine);
    std::vector<Rigidbody2D*> bodies;
    for (Object* o : engine->world().AllObjects(false)) {
        if (auto* rb = o->GetComponent<Rigidbody2D>()) bodies.push_back(rb);
    }
    for (auto _ : state) {
        // A pile at rest would fall asleep; in a level things keep landing on it.
        state.PauseTiming();
        for (Rigidbody2D* rb : bodies) rb->WakeUp();
        state.ResumeTiming();
        physics.Simulate(0.02f);
    }
    state.counters["bodies"] = static_cast<double>(physics.world2D().bodyCount());
    state.counters["touching"] = static_cast<double>(physics.world2D().touchingPairCount());
}
BENCHMARK(BM_ScalingBodiesPile)->Apply(Scales)->Unit(benchmark::kMicrosecond);

// Fast bodies raining onto thin static shelves over a floor that widens with the load: each step many of
// them reach a shelf, those that have landed start again at the top.
void BM_ScalingBodiesRain(benchmark::State& state) {
    const int load = static_cast<int>(state.range(0));
    EngineConfig config;
    config.headless = true;
    config.fps = 50;
    Engine e(config);
    World& w = e.world();
    const int n = kBodiesPerLoad * load;
    const float half = 2.0f * static_cast<float>(load);
    for (int s = 0; s < 4 * load; ++s) {
        Object* shelf = w.CreateObject("Shelf");
        shelf->transform().SetPosition({-half + (static_cast<float>(s) + 0.5f), static_cast<float>(s % 3), 0.0f});
        shelf->AddComponent<BoxCollider2D>()->SetSize({0.9f, 0.05f});
    }
    Object* floor = w.CreateObject("Floor");
    floor->transform().SetPosition({0.0f, -1.0f, 0.0f});
    floor->AddComponent<BoxCollider2D>()->SetSize({2.0f * half + 1.0f, 0.05f});
    std::mt19937 random(11);
    std::uniform_real_distribution<float> x(-half, half), y(4.0f, 8.0f);
    std::vector<Rigidbody2D*> bodies;
    for (int i = 0; i < n; ++i) {
        Object* o = w.CreateObject("Drop");
        o->transform().SetPosition({x(random), y(random), 0.0f});
        auto* rb = o->AddComponent<Rigidbody2D>();
        o->AddComponent<CircleCollider2D>()->SetRadius(0.06f);
        bodies.push_back(rb);
    }
    PhysicsModule& physics = PhysicsModule::Of(e);
    auto respawn = [&] {
        for (Rigidbody2D* rb : bodies) {
            const Vector2 v = rb->velocity();
            if (v.y < -1.0f && rb->transform().position().y > -0.9f) continue;  // still falling
            rb->SetPosition({x(random), y(random)});
            rb->SetVelocity({0.0f, -15.0f});
        }
    };
    for (int i = 0; i < 20; ++i) {
        respawn();
        physics.Simulate(0.02f);
    }
    for (auto _ : state) {
        state.PauseTiming();
        respawn();
        state.ResumeTiming();
        physics.Simulate(0.02f);
    }
    state.counters["bodies"] = static_cast<double>(physics.world2D().bodyCount());
}
BENCHMARK(BM_ScalingBodiesRain)->Apply(Scales)->Unit(benchmark::kMicrosecond);

void BM_ScalingRoutines(benchmark::State& state) {
    const int n = 1000 * static_cast<int>(state.range(0));
    EngineConfig config;
    config.headless = true;
    Engine e(config);
    World& w = e.world();
    for (int i = 0; i < n; ++i) {
        auto* c = w.CreateObject("Worker")->AddComponent<ScalingWorker>();
        c->runsRoutines = i % 10 == 0;
        c->phase = i;
    }
    for (int i = 0; i < 10; ++i) e.Step();  // every routine started, ends spread over frames
    std::vector<ScalingWorker*> workers;
    for (Object* o : w.AllObjects(false)) workers.push_back(o->GetComponent<ScalingWorker>());
    auto starts = [&] {
        long long sum = 0;
        for (const ScalingWorker* c : workers) sum += c->phase;
        return sum;
    };
    const long long before = starts();
    long long frames = 0;
    for (auto _ : state) {
        e.Step();
        ++frames;
    }
    state.counters["components"] = static_cast<double>(n);
    state.counters["starts/frame"] = frames ? static_cast<double>(starts() - before) / static_cast<double>(frames) : 0.0;
}
BENCHMARK(BM_ScalingRoutines)->Apply(Scales)->Unit(benchmark::kMicrosecond);

// --- Destroyed roots ---------------------------------------------------------------------------
// 100 root objects a unit of load (each with a child), all destroyed in one frame, among as many roots
// that stay. Timed: the Destroy calls and the frame that carries them out.
void BM_ScalingDestroyRoots(benchmark::State& state) {
    const int n = 100 * static_cast<int>(state.range(0));
    EngineConfig config;
    config.headless = true;
    Engine e(config);
    World& w = e.world();
    for (int i = 0; i < n; ++i) w.CreateObject("Stays");
    std::vector<Object*> doomed;
    for (auto _ : state) {
        state.PauseTiming();
        doomed.clear();
        for (int i = 0; i < n; ++i) {
            Object* o = w.CreateObject("Doomed");
            w.CreateObject("Child", &o->transform());
            doomed.push_back(o);
        }
        state.ResumeTiming();
        for (Object* o : doomed) w.Destroy(o);
        e.Step();
    }
    state.counters["destroyed"] = static_cast<double>(n);
    state.counters["objects"] = static_cast<double>(w.objectCount());
}
BENCHMARK(BM_ScalingDestroyRoots)->Apply(Scales)->Unit(benchmark::kMicrosecond);

// --- Sprites -----------------------------------------------------------------------------------
// 100 sprites a unit of load, one in ten inside the camera's view.
const std::filesystem::path kRenderAssets =
    std::filesystem::path(RV_DEFAULT_ASSETS) / ".." / "tests" / "fixtures" / "render";

void BuildSprites(Engine& e, int n) {
    World& w = e.world();
    auto sprite = Sprite::Load(e.assets(), "Texture/Badge");
    for (int i = 0; i < n; ++i) {
        Object* o = w.CreateObject("Sprite");
        const bool seen = i % 10 == 0;
        const float x = static_cast<float>(i % 37) * 0.17f - 3.0f;
        const float y = static_cast<float>(i % 71) * 0.16f - 5.6f;
        o->transform().SetPosition({seen ? x : x + 40.0f, y, 0.0f});
        o->transform().SetLocalScale({0.25f, 0.25f, 1.0f});
        auto* r = o->AddComponent<SpriteRenderer>();
        r->sprite = sprite;
        r->sortingOrder = i % 7;
    }
}

std::unique_ptr<Engine> SpriteEngine() {
    EngineConfig config;
    config.assetsRoot = kRenderAssets;
    config.headless = true;
    auto e = std::make_unique<Engine>(config);
    e->AddModule(std::make_unique<RenderModule>(*e));
    Object* cam = e->world().CreateObject("Camera");
    cam->transform().SetPosition({0, 0, -10});
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    return e;
}

void BM_ScalingSpritesCreate(benchmark::State& state) {
    const int n = 100 * static_cast<int>(state.range(0));
    auto e = SpriteEngine();
    for (auto _ : state) {
        BuildSprites(*e, n);
        state.PauseTiming();
        for (Transform* t : std::vector<Transform*>(e->world().Roots(e->world().activeScene()))) {
            if (t->gameObject().name() == "Sprite") e->world().Destroy(&t->gameObject());
        }
        e->Step();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ScalingSpritesCreate)->Apply(Scales)->Unit(benchmark::kMicrosecond);

void BM_ScalingSpritesDrawCulled(benchmark::State& state) {
    const int n = 100 * static_cast<int>(state.range(0));
    auto e = SpriteEngine();
    BuildSprites(*e, n);
    e->Step();
    auto* module = e->FindModule<RenderModule>();
    for (auto _ : state) {
        e->Step();
        benchmark::DoNotOptimize(module->screen().pixels().data());
    }
    state.counters["drawn"] = module->stats().renderersDrawn;
}
BENCHMARK(BM_ScalingSpritesDrawCulled)->Apply(Scales)->Unit(benchmark::kMicrosecond);

}  // namespace
