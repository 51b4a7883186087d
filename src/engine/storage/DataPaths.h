#pragma once

#include <filesystem>
#include <optional>

namespace engine {

// Where the player's data lives: the given folder, else $XDG_DATA_HOME/<app>, else
// ~/.local/share/<app>.
class DataPaths {
public:
    static std::filesystem::path DataDirectory(const std::optional<std::filesystem::path>& overrideDir,
                                               const char* appName);
};

}  // namespace engine
