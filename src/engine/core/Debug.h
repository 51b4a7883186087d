#pragma once

#include <exception>
#include <string_view>

namespace engine {

// The debug log as game code calls it.
class Debug {
public:
    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    static void LogException(const std::exception& e);
    static void LogException(std::string_view message);
    static void LogAssertion(std::string_view message);
    // Logs an assertion when the condition is false; returns the condition.
    static bool Assert(bool condition, std::string_view message = "Assertion failed");
};

}  // namespace engine
