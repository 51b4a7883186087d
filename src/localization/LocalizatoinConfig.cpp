/*
 * Registers the text entry type and derives its table key from the asset name.
 */
#include "localization/LocalizatoinConfig.h"

#include "engine/core/TypeBuilder.h"

namespace rv {

RV_REGISTER_TYPE(LocalizatoinConfig)

void LocalizatoinConfig::Describe(engine::TypeBuilder<LocalizatoinConfig>& b) {
    b.Field("English", &LocalizatoinConfig::English).Field("Chinese", &LocalizatoinConfig::Chinese);
}

std::string LocalizatoinConfig::Key() const {
    const std::string& name = assetName();
    const auto slash = name.find_last_of('/');
    // For "Localization/1005" the last slash is at 12, so the key starts at 13: "1005".
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

}  // namespace rv
