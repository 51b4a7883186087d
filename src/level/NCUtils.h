#pragma once

#include <string>

namespace rv {

// Sharing through the native service.
class NCUtils {
public:
    static constexpr const char* kStoreLinkPrefix = "market://details?id=";
    // The store application id of the deployment settings; empty, logged, when they give none.
    static std::string ApplicationId();
    // "market://details?id=" + the application id; empty when the id is unknown.
    static std::string StoreLink();

    // Shares the picture at `imagePath` with `text`, a new line and the store link. `url` is not used.
    // Without an application id the text goes alone (logged).
    static void ShareMore(const std::string& text, const std::string& url, const std::string& imagePath);
};

}  // namespace rv
