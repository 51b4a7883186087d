#pragma once

namespace engine {

// Numbered as the crash reporter's wire format expects.
enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

const char* LogTypeName(LogType t);

}  // namespace engine
