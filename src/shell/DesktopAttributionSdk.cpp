/*
 * Stores session parameters and the first start configuration in memory and traces each call.
 * Start may be called repeatedly: each call is counted and traced, but the first configuration
 * stays in force.
 */
#include "shell/DesktopAttributionSdk.h"

#include "engine/core/Logger.h"
#include "engine/trace/Trace.h"

namespace shell {

void DesktopAttributionSdk::AddSessionParameter(const std::string& key, const std::string& value) {
    engine::Trace::Event("sdk", {{"sdk", "attribution"}, {"call", "AddSessionParameter"}, {"key", key}});
    // A repeated key replaces the earlier value.
    sessionParameters_[key] = value;
}

void DesktopAttributionSdk::Start(const Config& config) {
    // Counted before the repeat check, so two starts give 2 while config() still holds the first.
    ++startCalls_;
    engine::Trace::Event("sdk", {{"sdk", "attribution"},
                                 {"call", "Start"},
                                 {"environment", EnvironmentName(config.environment)},
                                 {"logLevel", LogLevelName(config.logLevel)},
                                 {"sendInBackground", config.sendInBackground}});
    if (config_) {
        // The level of the new call decides whether the warning is written, not that of the stored
        // configuration.
        if (config.logLevel != LogLevel::Suppress)
            engine::Logger::Instance().Write(engine::LogType::Warning, "attribution: already started");
        return;
    }
    config_ = config;
    if (config.logLevel != LogLevel::Suppress) {
        engine::Logger::Instance().Write(engine::LogType::Log, std::string("attribution: started in ") +
                                                                   EnvironmentName(config.environment));
    }
}

}  // namespace shell
