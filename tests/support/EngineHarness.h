#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/util/JsonUtil.h"

namespace testing_support {

// A temporary folder removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    // Writes a file below the folder (parents made) and returns its path.
    std::filesystem::path Write(const std::string& relative, const std::string& text) const;

private:
    std::filesystem::path path_;
};

// A headless engine for tests: assets from a folder, the trace captured in memory.
class EngineHarness {
public:
    explicit EngineHarness(std::filesystem::path assets = RV_TEST_FIXTURES, int fps = 60);
    ~EngineHarness();

    engine::Engine& engine() { return *engine_; }
    void Step(int frames = 1);
    // Steps until the game clock reaches `seconds` more than now.
    void StepSeconds(double seconds);
    // Captured trace lines with this "ev", parsed.
    std::vector<engine::Json> TraceEvents(const std::string& ev) const;
    void ClearTrace();
    // Plays a scripted-input document ({"scene", "steps"}, as --input reads it) from now on; false with
    // the parse error in `error`.
    bool PlayInput(const engine::Json& script, std::string& error);

    // A hook log kept in the trace: Mark writes {"ev": "hook", "who": ..., "hook": ...} to the running
    // engine's trace; Hooks reads them back in order as "who.hook".
    static void Mark(std::string_view who, std::string_view hook);
    std::vector<std::string> Hooks() const;
    // Hooks, then forgets the captured trace.
    std::vector<std::string> TakeHooks();

private:
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace testing_support
