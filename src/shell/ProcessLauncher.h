#pragma once

#include <string>
#include <vector>

namespace shell {

// Starts a program detached from the game, with its arguments passed as they are (no shell reads them).
class ProcessLauncher {
public:
    // Runs argv[0] (looked up on PATH) with the rest of argv as its arguments and does not wait for it.
    // False with a one-line reason when the program could not be started.
    static bool Spawn(const std::vector<std::string>& argv, std::string& error);
};

}  // namespace shell
