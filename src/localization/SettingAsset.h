#pragma once

#include <memory>
#include <string>

#include "core/SystemLanguage.h"
#include "engine/assets/DataAsset.h"

namespace rv {

// The game's language, one value for the whole app, authored in the "SettingAsset" asset. A value set
// during a run lasts until the run ends.
class SettingAsset : public engine::DataAsset {
    RV_DATA_ASSET(SettingAsset, engine::DataAsset)
public:
    static constexpr const char* kAssetName = "SettingAsset";
    // The channel whose builds are forced to English.
    static constexpr const char* kEnglishChannel = "DORVANE";

    SystemLanguage Language = SystemLanguage::English;

    // The asset, loaded on first use in a run; English defaults, logged, when it is missing.
    static std::shared_ptr<SettingAsset> Instance();

    static SystemLanguage CurrentLanguage();
    static void SetCurrentLanguage(SystemLanguage language);

    // The language rule: Chinese (6), simplified (40) and traditional (41) Chinese count as Chinese,
    // every other value as English.
    static bool IsChinese(SystemLanguage language);
    static bool IsChineseLanguage() { return IsChinese(CurrentLanguage()); }
    // The language's name: "Chinese", "English", "ChineseSimplified", "ChineseTraditional", or the
    // decimal number of any other value.
    static std::string LanguageName(SystemLanguage language);

    // Start-up's language forcing: Chinese for a domestic advert package, else English on the
    // "DORVANE" channel, else the value is left as it is.
    static void ApplyPackageLanguage();
};

}  // namespace rv
