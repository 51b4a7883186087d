/*
 * Turns the environment and log level enumerators into the lower-case names used in traces and
 * logs.
 */
#include "shell/AttributionSdk.h"

namespace shell {

const char* AttributionSdk::EnvironmentName(Environment e) {
    switch (e) {
        case Environment::Sandbox:
            return "sandbox";
        case Environment::Production:
            return "production";
    }
    // Reached when the value matches no enumerator, as after a cast from an integer; the answer is
    // then Config's default environment.
    return "sandbox";
}

const char* AttributionSdk::LogLevelName(LogLevel l) {
    switch (l) {
        case LogLevel::Verbose:
            return "verbose";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warn:
            return "warn";
        case LogLevel::Error:
            return "error";
        case LogLevel::Suppress:
            return "suppress";
    }
    // The same fallback for log levels: Config's default level.
    return "info";
}

}  // namespace shell
