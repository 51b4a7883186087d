/*
 * Builds the store link from the configured application id and passes a picture with its caption
 * to the native share call. A missing id travels up as an empty string, so one ShareMore call then
 * logs both an error and a warning.
 */
#include "level/NCUtils.h"

#include "core/DeploySettings.h"
#include "engine/core/Debug.h"
#include "platform/ZephUtils.h"

namespace rv {

std::string NCUtils::ApplicationId() {
    const std::string& id = DeploySettings::Current().applicationId;
    if (id.empty()) engine::Debug::LogError("NCUtils: the deployment settings give no \"applicationId\"");
    return id;
}

std::string NCUtils::StoreLink() {
    const std::string id = ApplicationId();
    // Without this test the bare prefix would pass ShareMore's emptiness check as if it were a
    // link.
    return id.empty() ? std::string() : kStoreLinkPrefix + id;
}

void NCUtils::ShareMore(const std::string& text, const std::string& /*url*/, const std::string& imagePath) {
    const std::string link = StoreLink();
    if (link.empty()) engine::Debug::LogWarning("NCUtils.ShareMore: sharing without the store link");
    ZephUtils::SharePhoto(imagePath, link.empty() ? text : text + "\n" + link, std::string());
}

}  // namespace rv
