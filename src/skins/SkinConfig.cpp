/*
 * Describes the skin asset's serialized fields and derives its resource names: Key strips the
 * folders from the asset name, and Icon and AtlasName put their fixed folder and suffix around
 * that key.
 */
#include "skins/SkinConfig.h"

#include "engine/core/TypeBuilder.h"
#include "localization/LocalizatoinConfig.h"

namespace rv {

RV_REGISTER_TYPE(SkinConfig)

void SkinConfig::Describe(engine::TypeBuilder<SkinConfig>& b) {
    b.Field("IndexUI", &SkinConfig::IndexUI)
        .Field("Name", &SkinConfig::Name)
        .Field("Price", &SkinConfig::Price)
        .Field("IsVideoGet", &SkinConfig::IsVideoGet);
}

std::string SkinConfig::Key() const {
    const std::string& name = assetName();
    // A name without a slash is the key as it stands.
    const auto slash = name.find_last_of('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

std::string SkinConfig::Icon() const {
    return kIconFolder + Key();
}

std::string SkinConfig::AtlasName() const {
    return AtlasNameOf(Key());
}

std::string SkinConfig::AtlasNameOf(const std::string& key) {
    return kAtlasFolder + key + kAtlasSuffix;
}

}  // namespace rv
