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

}  // namespace testing_support
