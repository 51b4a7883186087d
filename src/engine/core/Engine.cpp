/*
 * Builds the engine's services, runs the frame loop and takes everything down in order. Both Step
 * overloads work out a scaled and an unscaled time step and hand them to RunFrame, which advances
 * the shared TimeState and then calls input, world, routines and modules in a fixed sequence.
 * Focus, pause and quit reach the components as broadcasts from the world. Shutdown runs the quit
 * hooks before it destroys the objects, and does its work once.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <chrono>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/EngineModule.h"
#include "engine/core/Logger.h"
#include "engine/core/World.h"
#include "engine/input/EventSystem.h"
#include "engine/input/InputSource.h"
#include "engine/input/InputState.h"
#include "engine/view/ScreenState.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/trace/Trace.h"
#include "engine/view/CameraList.h"

namespace engine {

Engine::Engine(EngineConfig config) : config_(std::move(config)) {
    if (current_) Logger::Instance().Write(LogType::Error, "a second engine replaces the current one");
    // Set before the services are built, so code run by their constructors can already find this
    // engine through Current.
    current_ = this;
    trace_ = std::make_unique<Trace>(time_);
    screen_ = std::make_unique<ScreenState>();
    cameras_ = std::make_unique<CameraList>();
    assets_ = std::make_unique<AssetDatabase>(config_.assetsRoot);
    input_ = std::make_unique<InputState>();
    events_ = std::make_unique<EventSystem>(*this);
    world_ = std::make_unique<World>(*this);
    scenes_ = std::make_unique<SceneManager>(*this);
    // The rate is a divisor in Step and RunFrame, so it must be above zero.
    if (config_.fps <= 0) config_.fps = 60;
}

Engine::~Engine() {
    Shutdown();
    // The scenes and the world go while modules, assets and input still exist and this engine is
    // still current, so destructors of components can reach them.
    scenes_.reset();
    world_.reset();
    routines_.Clear();
    invokes_.Clear();
    // A newer engine may have taken over; its pointer must survive this destructor.
    if (current_ == this) current_ = nullptr;
}

// Needs a current engine. Where there may be none, test Current instead.
Engine& Engine::Get() { return *current_; }

void Engine::SetPrefs(std::unique_ptr<PreferenceStore> store) { prefs_ = std::move(store); }

void Engine::AddModule(std::unique_ptr<EngineModule> module) { modules_.push_back(std::move(module)); }

void Engine::AddInputSource(std::unique_ptr<InputSource> source) { inputSources_.push_back(std::move(source)); }

// A module added by a hook gets the same hook in this pass. The vector holds pointers, so the
// module being called stays in place when the vector grows.
template <class F>
void Engine::ForEachModule(F fn) {
    // Index loop: a hook may add a module (physics is added on first use).
    for (std::size_t i = 0; i < modules_.size(); ++i) fn(*modules_[i]);
}

void Engine::Step() {
    // Exact frame times: the unscaled clock is frame count over frame rate, so nothing drifts.
    const double fps = config_.fps;
    const double next = static_cast<double>(time_.frameCount + 1) / fps;
    // At 60 fps the first frame gives 1/60 - 0, about 0.0167 seconds; a time scale of 0.5 halves
    // only the scaled step.
    const double delta = next - time_.unscaledTime;
    RunFrame(delta * time_.timeScale, delta);
}

void Engine::Step(double realDeltaSeconds) {
    // A long stall is cut to maximumDeltaTime and a negative step to 0. Both clocks get the cut
    // value, so they fall behind real time after a stall.
    double unscaled = std::clamp(realDeltaSeconds, 0.0, static_cast<double>(time_.maximumDeltaTime));
    RunFrame(unscaled * time_.timeScale, unscaled);
}

void Engine::RunFrame(double scaledDelta, double unscaledDelta) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point frameStart = Clock::now();
    TimeState& t = time_;
    ++t.frameCount;
    t.unscaledDeltaTime = static_cast<float>(unscaledDelta);
    t.unscaledTime += unscaledDelta;
    // Replaces the running sum, whose rounding errors would add up, with count over rate: frame 90
    // at 60 fps is 1.5 seconds.
    if (config_.headless) t.unscaledTime = static_cast<double>(t.frameCount) / config_.fps;
    t.realtimeSinceStartup += unscaledDelta;
    t.deltaTime = static_cast<float>(scaledDelta);
    t.frameTime += scaledDelta;
    t.time = t.frameTime;

    // 1. Platform events and input.
    for (auto& s : inputSources_) s->Poll(*this);
    input_->BeginFrame(t.unscaledDeltaTime);
    ForEachModule([&](EngineModule& m) { m.OnBeginFrame(); });

    // 2. Fixed steps.
    world_->RunPendingStarts();
    const float fixedDt = t.fixedDeltaTime > 0 ? t.fixedDeltaTime : 0.02f;
    // Runs zero or more steps to catch up. From 0, with steps of 0.02 and a frame time of 0.05, it
    // runs at 0.02 and 0.04 and leaves 0.01 for later frames. The small tolerance keeps rounding
    // from putting a due step off by a frame.
    while (t.fixedTime + fixedDt <= t.frameTime + 1e-9) {
        t.fixedTime += fixedDt;
        ++t.fixedStepCount;
        t.inFixedTimeStep = true;
        t.time = t.fixedTime;
        t.deltaTime = fixedDt;
        world_->RunFixedUpdate();
        ForEachModule([&](EngineModule& m) { m.OnFixedStep(fixedDt); });
        t.inFixedTimeStep = false;
        // Routines resumed here still see the fixed step's time and deltaTime; the frame's own
        // values come back after the loop.
        routines_.ResumeAfterFixedStep();
    }
    t.time = t.frameTime;
    t.deltaTime = static_cast<float>(scaledDelta);

    // 3. Pointer events.
    events_->Process();

    // 4. Update, routines, delayed calls.
    world_->RunPendingStarts();
    world_->RunUpdate();
    routines_.ResumeAfterUpdate();
    invokes_.RunDue();

    // 5. LateUpdate, rendering, end-of-frame routines.
    world_->RunLateUpdate();
    const Clock::time_point renderStart = Clock::now();
    ForEachModule([&](EngineModule& m) { m.OnRender(); });
    const Clock::time_point renderEnd = Clock::now();
    routines_.ResumeAtEndOfFrame();

    // 6. Deferred destroys and scene loads.
    world_->ProcessDestroys();
    scenes_->ProcessPendingLoad();
    ForEachModule([&](EngineModule& m) { m.OnEndFrame(); });
    using Ms = std::chrono::duration<double, std::milli>;
    lastFrameCost_.renderMs = Ms(renderEnd - renderStart).count();
    // Reads renderMs, so that must be set first: a 10 ms frame with 4 ms of rendering leaves 6 ms
    // of logic.
    lastFrameCost_.logicMs = Ms(Clock::now() - frameStart).count() - lastFrameCost_.renderMs;
}

void Engine::SetFocus(bool focused) {
    if (focused_ == focused) return;
    focused_ = focused;
    world_->BroadcastFocus(focused);
}

void Engine::SetPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    world_->BroadcastPause(paused);
}

void Engine::BroadcastQuit() {
    if (quitBroadcast_ || !world_) return;
    // Set before the hooks run, so a hook that leads back here does not start a second round.
    quitBroadcast_ = true;
    world_->BroadcastQuit();
}

void Engine::Shutdown() {
    if (shutDown_) return;
    // Set first, so that a call from a quit or destroy hook returns at once, as does the
    // destructor's call after an explicit Shutdown.
    shutDown_ = true;
    if (world_) {
        BroadcastQuit();
        world_->DestroyAll();
    }
    trace_->Close();
}

}  // namespace engine
