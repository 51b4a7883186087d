#pragma once

namespace rv {

// Whether the player is inside a level, as the tracking client reports it.
enum class GameState { InTheGame = 0, OutTheGame = 1 };

}  // namespace rv
