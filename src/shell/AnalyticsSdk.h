#pragma once

#include <functional>
#include <map>
#include <string>

namespace shell {

// The social-network analytics SDK as the game reaches it: initialisation, app activation and named
// events with text parameters (no value to sum).
class AnalyticsSdk {
public:
    // true when the SDK is ready.
    using InitCallback = std::function<void(bool ok)>;

    AnalyticsSdk() = default;
    virtual ~AnalyticsSdk() = default;
    AnalyticsSdk(const AnalyticsSdk&) = delete;
    AnalyticsSdk& operator=(const AnalyticsSdk&) = delete;

    // Called at the start of every frame with the unscaled clock; asynchronous answers happen here.
    virtual void Tick(double /*now*/) {}

    virtual bool IsInitialized() const = 0;
    // Starts the SDK; `done` runs once, later, with the outcome.
    virtual void Init(InitCallback done) = 0;
    virtual void ActivateApp() = 0;
    virtual void LogAppEvent(const std::string& eventName,
                             const std::map<std::string, std::string>& parameters) = 0;
};

}  // namespace shell
