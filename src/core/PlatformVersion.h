#pragma once

namespace rv {

// The edition of the game.
enum class PlatformVersion { International = 0, AppstoreCN = 1, ChineseAndroid = 2, ChineseAudit = 3 };

}  // namespace rv
