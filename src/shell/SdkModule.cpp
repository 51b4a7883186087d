/*
 * Install keeps a single module on the engine for both SDKs, and each frame the module passes the
 * unscaled time to those present.
 */
#include "shell/SdkModule.h"

#include "engine/core/Engine.h"

namespace shell {

SdkModule::SdkModule(engine::Engine& engine, std::unique_ptr<AnalyticsSdk> analytics,
                     std::unique_ptr<AttributionSdk> attribution)
    : engine_(engine), analytics_(std::move(analytics)), attribution_(std::move(attribution)) {}

SdkModule& SdkModule::Install(engine::Engine& engine, std::unique_ptr<AnalyticsSdk> analytics,
                              std::unique_ptr<AttributionSdk> attribution) {
    // Swapping the contents keeps the module object, so references from earlier Install calls stay
    // valid, but the old SDKs are destroyed along with their raw pointers.
    if (auto* existing = engine.FindModule<SdkModule>()) {
        existing->analytics_ = std::move(analytics);
        existing->attribution_ = std::move(attribution);
        return *existing;
    }
    auto module = std::make_unique<SdkModule>(engine, std::move(analytics), std::move(attribution));
    // Taken before the move, which leaves `module` null.
    SdkModule& ref = *module;
    engine.AddModule(std::move(module));
    return ref;
}

SdkModule* SdkModule::Current() {
    engine::Engine* e = engine::Engine::Current();
    return e ? e->FindModule<SdkModule>() : nullptr;
}

void SdkModule::OnBeginFrame() {
    const double now = engine_.time().unscaledTime;
    if (analytics_) analytics_->Tick(now);
    if (attribution_) attribution_->Tick(now);
}

}  // namespace shell
