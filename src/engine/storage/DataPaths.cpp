/*
 * Resolves the player's data folder from the first usable source; it only builds the path and
 * creates nothing.
 */
#include "engine/storage/DataPaths.h"

#include <cstdlib>

namespace engine {

std::filesystem::path DataPaths::DataDirectory(const std::optional<std::filesystem::path>& overrideDir,
                                               const char* appName) {
    if (overrideDir && !overrideDir->empty()) return *overrideDir;
    // A relative value is skipped, as the XDG specification asks, and HOME is tried next.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return std::filesystem::path(xdg) / appName;
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / appName;
    }
    return std::filesystem::current_path() / appName;
}

}  // namespace engine
