#pragma once

namespace rv {

// How a level run ended; reported with the level end.
enum class LevelEndType { Fail = 0, Win = 1, GamePlaySkip = 2, GamePlayReplay = 3 };

}  // namespace rv
