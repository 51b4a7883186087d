#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/LogType.h"

namespace rv {

// Posts one crash report for every exception and failed assertion in the log stream.
class ExceptionHandler : public engine::Component {
    RV_COMPONENT(ExceptionHandler, engine::Component)
public:
    // Path of the log service's endpoint.
    static constexpr const char* kLogPath = "/v2/app_log";

    bool IsHandler = true;
    bool IsQuitWhenException = false;

    // The log service endpoint: the deployment's log service + kLogPath.
    static std::string URL();

    void Awake() override;
    void OnDestroy() override;

private:
    void OnLogMessage(const std::string& message, const std::string& stack, engine::LogType type);
    void Report(engine::LogType type, const std::string& message, const std::string& stack);

    std::optional<std::uint64_t> connection_;
    bool reporting_ = false;
};

}  // namespace rv
