// The ropes' share of a frame: a bridge rope of the default 35 points with its 50 constraint
// passes a step and its collider band remade every frame, and a rope hanging from the pointer.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/LineRenderer.h"
#include "engine/view/Camera.h"
#include "modes/Rope.h"
#include "modes/RopeBridge.h"
#include "modes/RopeColliders.h"

namespace {

using namespace engine;

std::unique_ptr<Engine> MakeEngine() {
    EngineConfig config;
    config.headless = true;
    config.fps = 50;  // one fixed step a frame
    return std::make_unique<Engine>(config);
}

// One frame (one fixed step) of a swinging bridge rope that collides.
void BM_BridgeRopeWithColliderFrame(benchmark::State& state) {
    auto engine = MakeEngine();
    PhysicsModule::Of(*engine);
    World& w = engine->world();
    Object* a = w.CreateObject("Start");
    a->transform().SetPosition({-3, 0, 0});
    Object* b = w.CreateObject("End");
    b->transform().SetPosition({3, 0, 0});
    Object* o = w.CreateObject("Bridge");
    o->AddComponent<LineRenderer>();
    auto* bridge = o->AddComponent<rv::RopeBridge>();
    bridge->StartPoint = &a->transform();
    bridge->EndPoint = &b->transform();
    o->AddComponent<rv::RopeColliders>();
    engine->Step();
    for (auto _ : state) engine->Step();
}
BENCHMARK(BM_BridgeRopeWithColliderFrame);

// One frame of the rope that hangs from the pointer (35 points, 50 passes).
void BM_PointerRopeFrame(benchmark::State& state) {
    auto engine = MakeEngine();
    World& w = engine->world();
    Object* cam = w.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>()->orthographic = true;
    Object* o = w.CreateObject("Rope");
    o->AddComponent<LineRenderer>();
    o->AddComponent<rv::Rope>();
    engine->Step();
    for (auto _ : state) engine->Step();
}
BENCHMARK(BM_PointerRopeFrame);

}  // namespace
