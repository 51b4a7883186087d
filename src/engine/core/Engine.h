#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/InvokeScheduler.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/TimeState.h"

namespace engine {

class AssetDatabase;
class CameraList;
class EngineModule;
class EventSystem;
class InputSource;
class InputState;
class PreferenceStore;
class SceneManager;
class ScreenState;
class Trace;
class World;

// What the last frame cost in wall-clock time: rendering is the modules' render hooks (drawing, and
// showing the frame in a window); logic is the rest of the frame.
struct FrameCost {
    double logicMs = 0.0;
    double renderMs = 0.0;
};

struct EngineConfig {
    std::filesystem::path assetsRoot;
    std::filesystem::path dataDir;  // the player's data folder
    bool headless = true;
    int fps = 60;  // headless frame rate: every frame advances exactly 1/fps
};

// One running engine: its clocks, world, scenes, assets, input and services, and the frame loop.
// Exactly one engine is current at a time; the static facades (Time, Input, Debug, ...) use it.
class Engine {
public:
    explicit Engine(EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current() { return current_; }
    static Engine& Get();

    const EngineConfig& config() const { return config_; }
    TimeState& time() { return time_; }
    RoutineScheduler& routines() { return routines_; }
    InvokeScheduler& invokes() { return invokes_; }
    World& world() { return *world_; }
    SceneManager& scenes() { return *scenes_; }
    AssetDatabase& assets() { return *assets_; }
    InputState& input() { return *input_; }
    EventSystem& events() { return *events_; }
    Trace& trace() { return *trace_; }
    ScreenState& screen() { return *screen_; }
    CameraList& cameras() { return *cameras_; }
    // The preference store; null until one is opened.
    PreferenceStore* prefs() { return prefs_.get(); }
    void SetPrefs(std::unique_ptr<PreferenceStore> store);

    void AddModule(std::unique_ptr<EngineModule> module);
    template <class T>
    T* FindModule() const {
        for (const auto& m : modules_) {
            if (auto* t = dynamic_cast<T*>(m.get())) return t;
        }
        return nullptr;
    }
    void AddInputSource(std::unique_ptr<InputSource> source);

    // One frame. Headless: advances exactly 1/fps. With a real clock: by the measured time.
    void Step();
    void Step(double realDeltaSeconds);
    /// The wall-clock cost of the last frame, split into logic and rendering.
    const FrameCost& lastFrameCost() const { return lastFrameCost_; }

    void SetFocus(bool focused);
    void SetPaused(bool paused);
    bool focused() const { return focused_; }
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // Runs every component's quit hook once (requests they start can still be waited for).
    void BroadcastQuit();
    // Quit hooks (unless already run), then every object destroyed. Called once; the destructor calls
    // it too.
    void Shutdown();

private:
    void RunFrame(double scaledDelta, double unscaledDelta);
    template <class F>
    void ForEachModule(F fn);

    static inline Engine* current_ = nullptr;
    EngineConfig config_;
    TimeState time_;
    RoutineScheduler routines_{time_};
    InvokeScheduler invokes_{time_};
    std::unique_ptr<Trace> trace_;
    std::unique_ptr<ScreenState> screen_;
    std::unique_ptr<CameraList> cameras_;
    std::unique_ptr<AssetDatabase> assets_;
    std::unique_ptr<InputState> input_;
    std::unique_ptr<PreferenceStore> prefs_;
    std::vector<std::unique_ptr<InputSource>> inputSources_;
    std::unique_ptr<EventSystem> events_;
    std::vector<std::unique_ptr<EngineModule>> modules_;  // outlive the world, die before the event system
    std::unique_ptr<World> world_;
    std::unique_ptr<SceneManager> scenes_;
    FrameCost lastFrameCost_;
    bool focused_ = true;
    bool paused_ = false;
    bool quitRequested_ = false;
    bool shutDown_ = false;
    bool quitBroadcast_ = false;
};

}  // namespace engine
