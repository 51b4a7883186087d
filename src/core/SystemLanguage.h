#pragma once

namespace rv {

// Values of the platform's system-language numbering that the game uses; other values may be stored.
enum class SystemLanguage { Chinese = 6, English = 10, ChineseSimplified = 40, ChineseTraditional = 41 };

}  // namespace rv
