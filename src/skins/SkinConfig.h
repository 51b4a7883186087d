#pragma once

#include <memory>
#include <string>

#include "engine/assets/DataAsset.h"

namespace rv {

class LocalizatoinConfig;

// One skin (outfit) of the collection, a named asset of its own. Its key is the asset's name without
// its folders ("Skin/Config/cloth02" is the skin "cloth02"); only the key reaches stored data.
class SkinConfig : public engine::DataAsset {
    RV_DATA_ASSET(SkinConfig, engine::DataAsset)
public:
    static constexpr const char* kIconFolder = "Texture/SkinIcon/";
    static constexpr const char* kAtlasFolder = "Skin/";
    static constexpr const char* kAtlasSuffix = "_Atlas";

    int IndexUI = 0;  // position on the skin screen, ascending
    std::shared_ptr<LocalizatoinConfig> Name;
    int Price = 0;            // in coins
    bool IsVideoGet = false;  // got by watching a rewarded video instead of paying

    std::string Key() const;
    // "Texture/SkinIcon/" + key: the icon sprite.
    std::string Icon() const;
    // "Skin/" + key + "_Atlas": the atlas whose regions dress the character.
    std::string AtlasName() const;
    static std::string AtlasNameOf(const std::string& key);
};

}  // namespace rv
