#pragma once

#include <string>

namespace rv {

// Sharing through the native service.
class NCUtils {
public:
    static constexpr const char* kStoreLinkPrefix = "market://details?id=";
    // Where the application id is read from: the member "applicationId" of the deployment settings
    // "Deploy.json" at the asset root.
    static constexpr const char* kDeploySettingsName = "Deploy";

    // The store application id; empty, logged, when the deployment settings do not give one.
    static std::string ApplicationId();
    // "market://details?id=" + the application id; empty when the id is unknown.
    static std::string StoreLink();

    // Shares the picture at `imagePath` with `text`, a new line and the store link. `url` is not used.
    // Without an application id the text goes alone (logged).
    static void ShareMore(const std::string& text, const std::string& url, const std::string& imagePath);
};

}  // namespace rv
