#pragma once

#include <map>
#include <string>

namespace rv {

// Forwards to the install-attribution SDK.
class AttributionEventHelper {
public:
    // Session parameter that carries the device id.
    static constexpr const char* kDeviceIdParameter = "brenna_uid";

    // Adds the device id as a session parameter; starts the SDK only when the configured token is set.
    // This edition runs on Android: the Google Play token is the configured one.
    static void Init(const std::string& iOSAppToken, const std::string& googlePlayAppToken);
    // Events are not forwarded in this edition.
    static void SendAttributionEvent(const std::string& eventToken);
    static void SendAttributionEvent(const std::string& eventToken,
                                     const std::map<std::string, std::string>& paramList);
};

}  // namespace rv
