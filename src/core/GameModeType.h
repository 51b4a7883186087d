#pragma once

namespace rv {

// The player's A/B game mode.
enum class GameModeType { Mode_Default = 0, Mode_B = 1, Mode_C = 2, Mode_OldUser = 3 };

inline constexpr int kGameModeTypeCount = 4;

}  // namespace rv
