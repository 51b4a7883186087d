#pragma once

#include <memory>

#include "engine/core/EngineModule.h"
#include "shell/AnalyticsSdk.h"
#include "shell/AttributionSdk.h"

namespace engine {
class Engine;
}

namespace shell {

// Holds the running engine's analytics and attribution SDKs and gives them the clock at the start of
// every frame.
class SdkModule final : public engine::EngineModule {
public:
    SdkModule(engine::Engine& engine, std::unique_ptr<AnalyticsSdk> analytics,
              std::unique_ptr<AttributionSdk> attribution);

    // Makes these the engine's SDKs, replacing earlier ones; either may be null (that SDK is absent).
    static SdkModule& Install(engine::Engine& engine, std::unique_ptr<AnalyticsSdk> analytics,
                              std::unique_ptr<AttributionSdk> attribution);
    // The running engine's module; null when none is installed or no engine runs.
    static SdkModule* Current();

    AnalyticsSdk* analytics() { return analytics_.get(); }
    AttributionSdk* attribution() { return attribution_.get(); }

    void OnBeginFrame() override;

private:
    engine::Engine& engine_;
    std::unique_ptr<AnalyticsSdk> analytics_;
    std::unique_ptr<AttributionSdk> attribution_;
};

}  // namespace shell
