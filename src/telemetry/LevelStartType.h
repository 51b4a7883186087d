#pragma once

namespace rv {

// Why a level run starts; reported with the level start.
enum class LevelStartType {
    None = 0,
    MainStart = 1,
    WinContinue = 2,
    WinReplay = 3,
    GamePlaySkip = 4,
    FailAutoReplay = 5,
    FailSkip = 6,
    FailClickReplay = 7,
    GamePlayReplay = 8,
    GameOverHintReplay = 9,
    RoomNextLevel = 10,
};

}  // namespace rv
