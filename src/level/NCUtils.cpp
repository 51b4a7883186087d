#include "level/NCUtils.h"

#include <nlohmann/json.hpp>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "platform/ZephUtils.h"

namespace rv {

std::string NCUtils::ApplicationId() {
    engine::Engine* e = engine::Engine::Current();
    if (!e) return {};
    nlohmann::ordered_json settings;
    if (!e->assets().ReadJson("DeploySettings", kDeploySettingsName, ".json", settings)) return {};
    const auto it = settings.find("applicationId");
    if (it == settings.end() || !it->is_string() || it->get<std::string>().empty()) {
        engine::Debug::LogError("NCUtils: the deployment settings give no \"applicationId\"");
        return {};
    }
    return it->get<std::string>();
}

std::string NCUtils::StoreLink() {
    const std::string id = ApplicationId();
    return id.empty() ? std::string() : kStoreLinkPrefix + id;
}

void NCUtils::ShareMore(const std::string& text, const std::string& /*url*/, const std::string& imagePath) {
    const std::string link = StoreLink();
    if (link.empty()) engine::Debug::LogWarning("NCUtils.ShareMore: sharing without the store link");
    ZephUtils::SharePhoto(imagePath, link.empty() ? text : text + "\n" + link, std::string());
}

}  // namespace rv
