/*
 * Sets up the attribution SDK when the shell module provides one: the device id goes in first,
 * then the SDK starts with a production configuration. Both event methods have empty bodies, so
 * calling them has no effect.
 */
#include "telemetry/AttributionEventHelper.h"

#include "engine/core/Debug.h"
#include "platform/ZephUtils.h"
#include "shell/SdkModule.h"

namespace rv {

void AttributionEventHelper::Init(const std::string& /*iOSAppToken*/, const std::string& googlePlayAppToken) {
    shell::SdkModule* module = shell::SdkModule::Current();
    shell::AttributionSdk* sdk = module ? module->attribution() : nullptr;
    if (!sdk) {
        engine::Debug::LogWarning("no attribution SDK: it is not started");
        return;
    }
    // Added before Start so that the parameter is already in place when the SDK begins. It is set
    // even when an empty token then keeps the SDK from starting.
    sdk->AddSessionParameter(kDeviceIdParameter, ZephUtils::GetDeviceUID());
    if (googlePlayAppToken.empty()) return;
    shell::AttributionSdk::Config config;
    config.appToken = googlePlayAppToken;
    config.environment = shell::AttributionSdk::Environment::Production;
    config.logLevel = shell::AttributionSdk::LogLevel::Suppress;
    config.sendInBackground = true;
    sdk->Start(config);
}

void AttributionEventHelper::SendAttributionEvent(const std::string& /*eventToken*/) {}

void AttributionEventHelper::SendAttributionEvent(const std::string& /*eventToken*/,
                                                  const std::map<std::string, std::string>& /*paramList*/) {}

}  // namespace rv
