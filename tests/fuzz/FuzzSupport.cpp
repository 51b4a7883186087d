/*
 * Builds one engine over a temporary folder on the first call, shares it with later calls, and at
 * normal exit takes both down.
 */
#include "FuzzSupport.h"

#include <unistd.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Logger.h"

namespace fuzz_support {

namespace {

struct Shared {
    std::filesystem::path root;
    std::filesystem::path assets;
    std::unique_ptr<engine::Engine> engine;

    Shared() {
        // The process id keeps harnesses running side by side out of each other's files.
        root = std::filesystem::temp_directory_path() / ("rv-fuzz-" + std::to_string(::getpid()));
        assets = root / "assets";
        std::filesystem::create_directories(assets);
        std::filesystem::create_directories(root / "data");
        engine::Logger::Instance().SetOutputEnabled(false);
        engine::EngineConfig config;
        config.assetsRoot = assets;
        config.dataDir = root / "data";
        config.headless = true;
        engine = std::make_unique<engine::Engine>(config);
    }
    ~Shared() {
        // The engine goes first, while its folders still exist; left to member destruction it
        // would outlive them.
        engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

Shared& Get() {
    static Shared shared;
    return shared;
}

}  // namespace

engine::Engine& SharedEngine() {
    return *Get().engine;
}

const std::filesystem::path& AssetFolder() {
    return Get().assets;
}

}  // namespace fuzz_support
