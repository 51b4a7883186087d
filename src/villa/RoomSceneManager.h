#pragma once

#include <memory>
#include <string>

namespace rv {

class LevelConfig;

// The villa scene's open mode: which window the room scene shows first when it comes up, with the
// level to offer next and the area to open with a show.
class RoomSceneManager {
public:
    enum class EOpenMode { None = 0, Normal = 1, Money = 2, Visitor = 3 };

    // Set before the villa scene loads; survive scene loads.
    static EOpenMode CurrentOpenMode;
    // The level the room screen offers to play next; null for none.
    static std::shared_ptr<LevelConfig> NextLevelConfig;
    // The key of the area the last level unlocked, to be opened with a show; empty for none.
    static std::string UnlockAreaKey;

    // Stores the three values, closes every window and goes back to the main scene (the villa in game
    // modes B and C) through the window manager.
    static void SetSceneOpenState(EOpenMode mode, std::shared_ptr<LevelConfig> nextConfig,
                                  std::string unlockAreaKey);

    // The controller of the loaded villa scene; null outside it.
    static RoomSceneManager* Instance();
    // Switches the villa's view to `mode` (the camera gliding there when `glide`) and opens the
    // mode's window.
    void ChangeOpenMode(EOpenMode mode, bool glide);
};

}  // namespace rv
