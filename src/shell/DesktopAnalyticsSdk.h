#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "shell/AnalyticsSdk.h"

namespace shell {

// The analytics SDK of the desktop build: records every call and traces it as "sdk" {"sdk": "analytics",
// "call", ...}. Initialisation answers at the next tick, as configured.
class DesktopAnalyticsSdk final : public AnalyticsSdk {
public:
    struct Call {
        std::string name;
        std::string eventName;                          // LogAppEvent only
        std::map<std::string, std::string> parameters;  // LogAppEvent only
        bool operator==(const Call&) const = default;
    };

    explicit DesktopAnalyticsSdk(bool initSucceeds = true) : initSucceeds_(initSucceeds) {}

    const std::vector<Call>& calls() const { return calls_; }
    // The recorded calls of one operation, in order.
    std::vector<Call> CallsNamed(std::string_view name) const;
    void ClearCalls() { calls_.clear(); }

    void Tick(double now) override;
    bool IsInitialized() const override { return initialized_; }
    void Init(InitCallback done) override;
    void ActivateApp() override;
    void LogAppEvent(const std::string& eventName,
                     const std::map<std::string, std::string>& parameters) override;

private:
    void Record(Call call);

    bool initSucceeds_;
    bool initialized_ = false;
    std::vector<InitCallback> pendingInits_;
    std::vector<Call> calls_;
};

}  // namespace shell
