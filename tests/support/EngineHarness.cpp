/*
 * Gives tests a throwaway folder and a headless engine that moves only when told to. Captured
 * trace lines are the harness's view of what happened: the engine and Mark write events,
 * TraceEvents parses and filters them, and the hook helpers build on that. Clearing the trace
 * between steps limits a check to what came after.
 */
#include "support/EngineHarness.h"

#include <optional>
#include <random>
#include <stdexcept>

#include "engine/core/TimeState.h"
#include "engine/input/ScriptedInput.h"
#include "engine/trace/Trace.h"

namespace testing_support {

TempDir::TempDir() {
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    for (;;) {
        // create_directory returns false for a name already taken, so the loop draws another;
        // other failures throw.
        path_ = base / ("rvtest-" + std::to_string(rd()) + std::to_string(rd()));
        if (std::filesystem::create_directory(path_)) break;
    }
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error code form does not throw on a failed removal, which matters in a destructor.
    std::filesystem::remove_all(path_, ec);
}

std::filesystem::path TempDir::Write(const std::string& relative, const std::string& text) const {
    auto p = path_ / relative;
    std::filesystem::create_directories(p.parent_path());
    FILE* f = std::fopen(p.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot write " + p.string());
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    return p;
}

EngineHarness::EngineHarness(std::filesystem::path assets, int fps) {
    engine::EngineConfig config;
    config.assetsRoot = std::move(assets);
    config.headless = true;
    config.fps = fps;
    engine_ = std::make_unique<engine::Engine>(config);
    // Switched on before the first frame, so events from the start are kept too.
    engine_->trace().SetCapture(true);
}

EngineHarness::~EngineHarness() = default;

void EngineHarness::Step(int frames) {
    for (int i = 0; i < frames; ++i) engine_->Step();
}

void EngineHarness::StepSeconds(double seconds) {
    // Counts unscaled time, so a paused or slowed game still advances. The small slack absorbs
    // rounding: with frames of 0.1 s, 0.5 s takes five frames, not a sixth when the sum falls just
    // short.
    const double until = engine_->time().unscaledTime + seconds - 1e-9;
    while (engine_->time().unscaledTime < until) engine_->Step();
}

std::vector<engine::Json> EngineHarness::TraceEvents(const std::string& ev) const {
    std::vector<engine::Json> out;
    for (const auto& line : engine_->trace().lines()) {
        engine::Json j = engine::Json::parse(line);
        // A line without "ev" counts as an empty name and is skipped for any real one.
        if (j.value("ev", "") == ev) out.push_back(std::move(j));
    }
    return out;
}

void EngineHarness::ClearTrace() { engine_->trace().ClearCaptured(); }

bool EngineHarness::PlayInput(const engine::Json& script, std::string& error) {
    std::optional<std::string> scene;
    std::vector<engine::ScriptedInput::Step> steps;
    if (!engine::ScriptedInput::Parse(script, scene, steps, error)) return false;
    auto input = std::make_unique<engine::ScriptedInput>(std::move(scene), std::move(steps));
    // Attached while this function still owns the source; after the move below, `input` is null. A
    // script that fails to parse returns earlier, with nothing added.
    input->Attach(*engine_);
    engine_->AddInputSource(std::move(input));
    return true;
}

// Hooks() reads these same two keys back, so Mark("A", "Start") comes out as "A.Start".
void EngineHarness::Mark(std::string_view who, std::string_view hook) {
    engine::Trace::Event("hook", {{"who", who}, {"hook", hook}});
}

std::vector<std::string> EngineHarness::Hooks() const {
    std::vector<std::string> out;
    for (const auto& j : TraceEvents("hook")) {
        out.push_back(j["who"].get<std::string>() + "." + j["hook"].get<std::string>());
    }
    return out;
}

std::vector<std::string> EngineHarness::TakeHooks() {
    std::vector<std::string> out = Hooks();
    // Clears every captured event, not just the hooks, so other events must be read before this
    // call.
    ClearTrace();
    return out;
}

}  // namespace testing_support
