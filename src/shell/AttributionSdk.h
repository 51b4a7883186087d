#pragma once

#include <string>

namespace shell {

// The install-attribution SDK as the game reaches it: session parameters and the start.
class AttributionSdk {
public:
    enum class Environment { Sandbox, Production };
    enum class LogLevel { Verbose, Info, Warn, Error, Suppress };

    struct Config {
        std::string appToken;  // a deployment id: never logged or traced
        Environment environment = Environment::Sandbox;
        LogLevel logLevel = LogLevel::Info;
        bool sendInBackground = false;
    };

    AttributionSdk() = default;
    virtual ~AttributionSdk() = default;
    AttributionSdk(const AttributionSdk&) = delete;
    AttributionSdk& operator=(const AttributionSdk&) = delete;

    virtual void Tick(double /*now*/) {}

    // Sent with every session from the start on.
    virtual void AddSessionParameter(const std::string& key, const std::string& value) = 0;
    virtual void Start(const Config& config) = 0;
    virtual bool started() const = 0;

    static const char* EnvironmentName(Environment e);
    static const char* LogLevelName(LogLevel l);
};

}  // namespace shell
