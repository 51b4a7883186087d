// Per-frame costs of clip playback and state machines, and of curve evaluation.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace {

using namespace engine;

// Measures what a frame costs when many objects animate, and what one curve lookup costs. The two
// frame benchmarks build a headless engine with 200 objects, each with a child, and animate them
// either by playing a clip directly or through a state machine; only Engine::Step is timed. The
// curve benchmark needs no engine.
EngineConfig Headless() {
    EngineConfig config;
    config.headless = true;
    config.fps = 60;
    return config;
}

// A looping clip on the object and its child: position, rotation, scale.
std::shared_ptr<AnimationClip> BusyClip() {
    auto clip = std::make_shared<AnimationClip>("Busy");
    clip->SetCurve("", "", "localPosition.x", AnimationCurve::EaseInOut(0, 0, 1, 2));
    clip->SetCurve("", "", "localPosition.y", AnimationCurve::Linear(0, 0, 1, 1));
    clip->SetCurve("", "", "localEulerAngles.z", AnimationCurve::Linear(0, 0, 1, 360));
    // The first argument is a path below the animated object, so each benchmark must give its
    // objects a child named exactly "Child".
    clip->SetCurve("Child", "", "localScale.x", AnimationCurve::EaseInOut(0, 1, 1, 2));
    clip->SetWrapMode(WrapMode::Loop);
    return clip;
}

void BM_AnimationFrame(benchmark::State& state) {
    Engine e(Headless());
    auto clip = BusyClip();
    for (int i = 0; i < state.range(0); ++i) {
        Object* o = e.world().CreateObject('A' + std::to_string(i));
        e.world().CreateObject("Child", &o->transform());
        auto* anim = o->AddComponent<Animation>();
        anim->AddClip(clip);
        anim->Play("Busy");
    }
    // One step outside the timing keeps first-frame work out of the result.
    e.Step();
    for (auto _ : state) e.Step();
    state.counters["objects"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_AnimationFrame)->Arg(200)->Unit(benchmark::kMicrosecond);

// Two states that keep fading into each other by exit time.
void BM_AnimatorFrame(benchmark::State& state) {
    Engine e(Headless());
    auto controller = std::make_shared<AnimatorController>("PingPong");
    controller->AddState({"A", BusyClip()});
    controller->AddState({"B", BusyClip()});
    controller->AddTransition({"A", "B", {}, true, 0.5f, 0.25f});
    controller->AddTransition({"B", "A", {}, true, 0.5f, 0.25f});
    for (int i = 0; i < state.range(0); ++i) {
        Object* o = e.world().CreateObject('A' + std::to_string(i));
        e.world().CreateObject("Child", &o->transform());
        // All objects share one controller, and with it the two clips.
        o->AddComponent<Animator>()->controller = controller;
    }
    e.Step();
    for (auto _ : state) e.Step();
    state.counters["objects"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_AnimatorFrame)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_CurveEvaluate(benchmark::State& state) {
    AnimationCurve curve;
    // Sixteen keys at times 0 to 15, with values running 0, 1, 2 and round again.
    for (int k = 0; k < 16; ++k) curve.AddKey({static_cast<float>(k), static_cast<float>(k % 3)});
    curve.SetTangents(AnimationCurve::TangentMode::Smooth);
    float t = 0.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(curve.Evaluate(t));
        t += 0.37f;
        // Keeps t within the keys: 14.8 plus 0.37 gives 15.17, which wraps to 0.17, so the next
        // lap samples other points than the last.
        if (t > 15.0f) t -= 15.0f;
    }
}
BENCHMARK(BM_CurveEvaluate);

}  // namespace
