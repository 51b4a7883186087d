#pragma once

#include <array>
#include <string>

#include "engine/assets/DataAsset.h"
#include "localization/LocalizationFieldAttribute.h"
#include "localization/LocalizationObject.h"

namespace rv {

// One entry of the text table, a named asset of its own holding both translations. Its key is the
// asset's name without its folders ("Localization/1005" is the entry "1005").
class LocalizatoinConfig : public engine::DataAsset, public LocalizationObject<LocalizatoinConfig, std::string> {
    RV_DATA_ASSET(LocalizatoinConfig, engine::DataAsset)
public:
    std::string English;
    std::string Chinese;

    static std::array<LocalizationFieldAttribute<LocalizatoinConfig, std::string>, 2> LocalizationFields() {
        return {{{SystemLanguage::English, &LocalizatoinConfig::English},
                 {SystemLanguage::Chinese, &LocalizatoinConfig::Chinese}}};
    }

    std::string Key() const;
};

}  // namespace rv
