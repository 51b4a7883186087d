#pragma once

namespace rv {

// The villa window that follows a level's win.
enum class ELevelPopWin { None = 0, RoomRandom = 1, RoomVisitor = 2, RoomUpgrade = 3, RoomMoney = 4 };

}  // namespace rv
