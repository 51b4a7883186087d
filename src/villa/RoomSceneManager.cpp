#include "villa/RoomSceneManager.h"

#include <string>
#include <utility>

#include "engine/core/Debug.h"
#include "level/LevelConfig.h"
#include "ui/UIManager.h"

namespace rv {

RoomSceneManager::EOpenMode RoomSceneManager::CurrentOpenMode = RoomSceneManager::EOpenMode::None;
std::shared_ptr<LevelConfig> RoomSceneManager::NextLevelConfig;
std::string RoomSceneManager::UnlockAreaKey;

void RoomSceneManager::SetSceneOpenState(EOpenMode mode, std::shared_ptr<LevelConfig> nextConfig,
                                         std::string unlockAreaKey) {
    CurrentOpenMode = mode;
    NextLevelConfig = std::move(nextConfig);
    UnlockAreaKey = std::move(unlockAreaKey);
    UIManager* manager = UIManager::Instance();
    if (!manager) {
        engine::Debug::LogError(
            "RoomSceneManager.SetSceneOpenState: no window manager to return to the main scene");
        return;
    }
    manager->CloseAllWindow();
    manager->ReturnMainMenu({});
}

RoomSceneManager* RoomSceneManager::Instance() {
    // No scene carries a room controller yet.
    return nullptr;
}

void RoomSceneManager::ChangeOpenMode(EOpenMode mode, bool glide) {
    CurrentOpenMode = mode;
    engine::Debug::Log("RoomSceneManager.ChangeOpenMode: " + std::to_string(static_cast<int>(mode)) +
                       (glide ? " (glide)" : ""));
    UIManager::RoomSceneOpenUI();
}

}  // namespace rv
