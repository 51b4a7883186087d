#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

// What a run of the game binary left behind.
struct RunResult {
    int exitCode = -1;  // -1 when it did not exit normally
    std::string out;
    std::string err;
};

// Runs the game binary with `args` as a separate process; its stdout and stderr go to files in `dir`.
RunResult RunGame(const std::vector<std::string>& args, const std::filesystem::path& dir);
// Runs any program the same way.
RunResult RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                     const std::filesystem::path& dir);
// A tool program of the build ("tools/<name>" beside the game binary).
std::filesystem::path ToolPath(const std::string& name);

}  // namespace testing_support
