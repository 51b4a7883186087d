#pragma once

#include <map>
#include <string>

namespace rv {

// Forwards to the install-attribution SDK.
class AttributionEventHelper {
public:
    // Adds the device id as a session parameter; starts the SDK only when the configured token is set.
    static void Init(const std::string& iOSAppToken, const std::string& googlePlayAppToken);
    static void SendAttributionEvent(const std::string& eventToken);
    static void SendAttributionEvent(const std::string& eventToken,
                                     const std::map<std::string, std::string>& paramList);
};

}  // namespace rv
