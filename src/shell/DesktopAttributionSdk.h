#pragma once

#include <map>
#include <optional>
#include <string>

#include "shell/AttributionSdk.h"

namespace shell {

// The attribution SDK of the desktop build: keeps what it is given and traces each call as "sdk"
// {"sdk": "attribution", "call", ...} without the parameter values or the app token. Unless its logging
// is suppressed, it logs its start.
class DesktopAttributionSdk final : public AttributionSdk {
public:
    void AddSessionParameter(const std::string& key, const std::string& value) override;
    void Start(const Config& config) override;
    bool started() const override { return config_.has_value(); }

    const std::map<std::string, std::string>& sessionParameters() const { return sessionParameters_; }
    // The configuration it was started with; nothing before the start.
    const std::optional<Config>& config() const { return config_; }
    int startCalls() const { return startCalls_; }

private:
    std::map<std::string, std::string> sessionParameters_;
    std::optional<Config> config_;
    int startCalls_ = 0;
};

}  // namespace shell
