#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "skins/SkinConfig.h"

namespace rv {

// The skin catalogue, the asset "Skin Setting": the skin every player starts with and the whole
// collection, in the order the progress bar works through it.
class SkinSetting : public engine::DataAsset {
    RV_DATA_ASSET(SkinSetting, engine::DataAsset)
public:
    static constexpr const char* kAssetName = "Skin Setting";

    std::shared_ptr<SkinConfig> DefaultSkin;
    std::vector<std::shared_ptr<SkinConfig>> Skins;

    // The catalogue, loaded on first use; an empty one, logged, when the asset is missing.
    static std::shared_ptr<SkinSetting> Instance();

    // The position of the skin in Skins; 0 when no skin has that key.
    int GetSkinIndex(std::string_view key) const;
    // The skin of that key among Skins and DefaultSkin; null for none.
    std::shared_ptr<SkinConfig> FindSkin(std::string_view key) const;
    // The default skin's key; empty without one.
    std::string DefaultKey() const;
};

}  // namespace rv
