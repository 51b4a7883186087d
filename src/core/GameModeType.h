#pragma once

namespace rv {

// The player's A/B game mode.
enum class GameModeType { Mode_Default = 0, Mode_B = 1, Mode_C = 2, Mode_OldUser = 3 };

inline constexpr int kGameModeTypeCount = 4;

// The modes whose hub is the villa (its scene, the main menu over it, the room windows).
constexpr bool HasVilla(GameModeType mode) {
    return mode == GameModeType::Mode_B || mode == GameModeType::Mode_C;
}

}  // namespace rv
