#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "localization/LocalizatoinConfig.h"

namespace engine {
class Font;
}

namespace rv {

// The text table, authored in the "Localization Setting" asset: its entries in order and the font
// names of the two languages.
class LocalizationSetting : public engine::DataAsset {
    RV_DATA_ASSET(LocalizationSetting, engine::DataAsset)
public:
    static constexpr const char* kAssetName = "Localization Setting";
    static constexpr const char* LOCALIZATION_LOST = "Error-Localization Lost: ";
    static constexpr const char* kFontFolder = "Font/";

    std::string EnglishFont;
    std::string ChineseFont;
    std::shared_ptr<engine::Font> nowFont;
    std::vector<std::shared_ptr<LocalizatoinConfig>> m_Configs;
    // Key to entry, from m_Configs; a later entry of the same key replaces an earlier one.
    std::map<std::string, std::shared_ptr<LocalizatoinConfig>, std::less<>> Dic_Config;

    // The table, loaded on first use in a run (its keys indexed and its font loaded then); an empty
    // table, logged, when the asset is missing.
    static std::shared_ptr<LocalizationSetting> Instance();

    // The entry's text in the current language; a missing key is logged and given back as the text.
    static std::string GetString(std::string_view key);
    // That text with "{0}" replaced by `value`; a text that is not a valid pattern is logged and given
    // back as it is.
    static std::string GetStringFormat(std::string_view key, int value);
    // The first entry, in table order, whose Chinese or English text is `txt`; null for none.
    static std::shared_ptr<LocalizatoinConfig> GetConfig(std::string_view txt);
    // The font of the current language, "Font/" + ChineseFont or EnglishFont; loaded again when the
    // language asks for another one.
    static std::shared_ptr<engine::Font> LocalizationFont();
    // Whether the loaded font is not the one the current language asks for.
    static bool IsUpdateFont();

    // Keys the game's code looks up itself: window texts and the level tips "3001" to "3013".
    static const std::vector<std::string>& RequiredKeys();

    // Points the core services' localization hook at this table and the language setting. The hook
    // reads the running engine's table at each call, so once a process is enough.
    static void InstallHook();

    // Indexes m_Configs into Dic_Config and loads the font.
    void OnEnable();

private:
    std::string WantedFontName() const;
    std::shared_ptr<engine::Font> LoadFont();
};

}  // namespace rv
