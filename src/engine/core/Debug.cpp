/*
 * Turns each static call into a write to the shared logger with the matching log type; no engine
 * has to exist. A failed Assert does not halt, so the caller must act on the returned condition.
 */
#include "engine/core/Debug.h"

#include <string>

#include "engine/core/Logger.h"

namespace engine {

void Debug::Log(std::string_view m) { Logger::Instance().Write(LogType::Log, m); }
void Debug::LogWarning(std::string_view m) { Logger::Instance().Write(LogType::Warning, m); }
void Debug::LogError(std::string_view m) { Logger::Instance().Write(LogType::Error, m); }
// Only the what() text is logged; the exception's type is not recorded.
void Debug::LogException(const std::exception& e) { Logger::Instance().Write(LogType::Exception, e.what()); }
void Debug::LogException(std::string_view m) { Logger::Instance().Write(LogType::Exception, m); }
void Debug::LogAssertion(std::string_view m) { Logger::Instance().Write(LogType::Assert, m); }

bool Debug::Assert(bool condition, std::string_view message) {
    if (!condition) Logger::Instance().Write(LogType::Assert, message);
    return condition;
}

}  // namespace engine
