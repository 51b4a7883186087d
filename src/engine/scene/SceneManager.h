#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Signal.h"

namespace engine {

class Engine;

// Loads scenes ("Scenes/<name>.scene.json") in single mode: the objects of the current scene are
// destroyed, those kept with DontDestroyOnLoad survive. A requested load happens at the end of the
// frame; a scene file that is missing or malformed is reported and the current scene stays.
class SceneManager {
public:
    explicit SceneManager(Engine& engine);

    void LoadScene(std::string_view name);
    // Loads at once (start-up, tests). False when the scene cannot be loaded.
    bool LoadSceneNow(std::string_view name);
    void ProcessPendingLoad();
    bool hasPendingLoad() const { return pending_.has_value(); }

    const std::string& activeSceneName() const { return activeName_; }
    int activeSceneHandle() const { return activeHandle_; }
    std::optional<std::filesystem::path> SceneFile(std::string_view name) const;

    // Raised after the new scene's objects are awake and enabled, before their Start.
    Signal<const std::string&> sceneLoaded;
    // Raised after the old scene's objects are destroyed.
    Signal<const std::string&> sceneUnloaded;

private:
    Engine& engine_;
    std::optional<std::string> pending_;
    std::string activeName_;
    int activeHandle_ = 0;
};

}  // namespace engine
