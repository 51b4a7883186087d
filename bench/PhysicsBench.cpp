// One fixed step of a busy level: a stream of 200 water drops falling over 10 drawn lines (bodies of 30
// box colliders each) resting on tilted shelves; drops that reach the floor start again at the top.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/ICollisionHandler2D.h"
#include "engine/physics/Physics2DWorld.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody2D.h"

namespace {

using namespace engine;

constexpr int kDrops = 200;
constexpr int kLines = 10;
constexpr int kSegments = 30;

// The game logic of a drop: back to the top once it falls past the floor line; counts its splashes.
class Drop : public Component, public ICollisionHandler2D {
public:
    explicit Drop(unsigned seed) : random_(seed) {}
    void Update() override {
        if (transform().position().y > -5.0f) return;
        Respawn();
    }
    void Respawn() {
        std::uniform_real_distribution<float> x(-4.5f, 4.5f), y(5.0f, 9.0f);
        auto* rb = GetComponent<Rigidbody2D>();
        rb->SetPosition({x(random_), y(random_)});
        rb->SetVelocity({0.0f, -1.0f});
    }
    void OnCollisionEnter2D(const Collision2D&) override { ++splashes; }
    int splashes = 0;

private:
    std::mt19937 random_;
};

std::unique_ptr<Engine> BuildLevel() {
    EngineConfig config;
    config.headless = true;
    config.fps = 50;  // one fixed step a frame
    auto engine = std::make_unique<Engine>(config);
    World& w = engine->world();
    auto box = [&](const char* name, Vector2 pos, Vector2 size, float angle, Transform* parent = nullptr) {
        Object* o = w.CreateObject(name, parent);
        if (parent) {
            o->transform().SetLocalPosition({pos.x, pos.y, 0.0f});
            o->transform().SetLocalEulerAngles({0.0f, 0.0f, angle});
        } else {
            o->transform().SetPosition({pos.x, pos.y, 0.0f});
            o->transform().SetEulerAngles({0.0f, 0.0f, angle});
        }
        o->AddComponent<BoxCollider2D>()->SetSize(size);
        return o;
    };
    box("Floor", {0.0f, -6.0f}, {14.0f, 1.0f}, 0.0f);
    box("WallL", {-5.5f, 2.0f}, {0.5f, 16.0f}, 0.0f);
    box("WallR", {5.5f, 2.0f}, {0.5f, 16.0f}, 0.0f);
    for (int i = 0; i < kLines; ++i) {
        const float side = i % 2 == 0 ? -1.0f : 1.0f;
        const Vector2 at{side * 2.2f, 4.0f - static_cast<float>(i / 2) * 1.8f};
        const float tilt = -side * 8.0f;
        box("Shelf", at, {4.2f, 0.2f}, tilt);
        // A drawn line: one body, a box per stroke segment, gently curved.
        Object* line = w.CreateObject("Line");
        line->transform().SetPosition({at.x, at.y + 0.4f, 0.0f});
        line->transform().SetEulerAngles({0.0f, 0.0f, tilt});
        line->AddComponent<Rigidbody2D>();
        for (int s = 0; s < kSegments; ++s) {
            const float u = static_cast<float>(s) / (kSegments - 1) - 0.5f;
            box("Stroke", {u * 3.6f, 0.15f * std::cos(u * 3.0f)}, {0.14f, 0.08f}, -20.0f * u,
                &line->transform());
        }
    }
    for (int i = 0; i < kDrops; ++i) {
        Object* o = w.CreateObject("Drop");
        auto* rb = o->AddComponent<Rigidbody2D>();
        rb->SetMass(0.05f);
        o->AddComponent<CircleCollider2D>()->SetRadius(0.08f);
        o->AddComponent<Drop>(static_cast<unsigned>(i) + 1u)->Respawn();
    }
    // Into the steady stream.
    for (int i = 0; i < 300; ++i) engine->Step();
    return engine;
}

void Counters(benchmark::State& state, Engine& engine) {
    Physics2DWorld& w = PhysicsModule::Of(engine).world2D();
    state.counters["bodies"] = static_cast<double>(w.bodyCount());
    state.counters["colliders"] = static_cast<double>(w.colliderCount());
    state.counters["touching"] = static_cast<double>(w.touchingPairCount());
}

// The whole frame: input, one fixed step with physics and callbacks, the drops' Update.
void BM_FrameWithOneFixedStep(benchmark::State& state) {
    auto engine = BuildLevel();
    for (auto _ : state) engine->Step();
    Counters(state, *engine);
}
BENCHMARK(BM_FrameWithOneFixedStep)->Unit(benchmark::kMicrosecond);

// The physics of one fixed step alone: sync, solve, write back, callbacks.
void BM_PhysicsStep(benchmark::State& state) {
    auto engine = BuildLevel();
    PhysicsModule& physics = PhysicsModule::Of(*engine);
    for (auto _ : state) {
        physics.Simulate(0.02f);
        // Keep the stream going as the frame would.
        state.PauseTiming();
        engine->world().RunUpdate();
        state.ResumeTiming();
    }
    Counters(state, *engine);
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

// A level at rest with no drops: what the sync costs when nothing moves.
void BM_IdleStep(benchmark::State& state) {
    auto engine = BuildLevel();
    for (Object* o : engine->world().FindGameObjectsWithTag("Untagged")) {
        if (o->name() == "Drop") engine->world().DestroyImmediate(o);
    }
    for (int i = 0; i < 200; ++i) engine->Step();
    PhysicsModule& physics = PhysicsModule::Of(*engine);
    for (auto _ : state) physics.Simulate(0.02f);
    Counters(state, *engine);
}
BENCHMARK(BM_IdleStep)->Unit(benchmark::kMicrosecond);

}  // namespace
