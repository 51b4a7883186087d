/*
 * Holds the language setting that the text, font and picture choices read. Instance() loads it on
 * first use and keeps it in LocalizationState, so a value set at run time is seen by every later
 * read in that run. ApplyPackageLanguage() belongs before the first MessageTemplate lookup, which
 * fixes its language for the run.
 */
#include "localization/SettingAsset.h"

#include "engine/core/Engine.h"
#include "engine/core/TypeBuilder.h"
#include "localization/LocalizationState.h"
#include "platform/Common.h"
#include "platform/ZephUtils.h"

namespace rv {

RV_REGISTER_TYPE(SettingAsset)

void SettingAsset::Describe(engine::TypeBuilder<SettingAsset>& b) {
    b.Field("Language", &SettingAsset::Language);
}

std::shared_ptr<SettingAsset> SettingAsset::Instance() {
    LocalizationState* state = LocalizationState::Of();
    if (!state) return std::make_shared<SettingAsset>();
    if (!state->setting) {
        state->setting = Load(engine::Engine::Current()->assets(), kAssetName);
        // A missing asset is replaced by a default setting, kept like a loaded one so the load is
        // not repeated.
        if (!state->setting) state->setting = std::make_shared<SettingAsset>();
    }
    return state->setting;
}

SystemLanguage SettingAsset::CurrentLanguage() {
    return Instance()->Language;
}

void SettingAsset::SetCurrentLanguage(SystemLanguage language) {
    // Lasts only with a running engine; otherwise Instance() returns a fresh object each time.
    Instance()->Language = language;
}

bool SettingAsset::IsChinese(SystemLanguage language) {
    return language == SystemLanguage::Chinese || language == SystemLanguage::ChineseSimplified ||
           language == SystemLanguage::ChineseTraditional;
}

std::string SettingAsset::LanguageName(SystemLanguage language) {
    switch (language) {
        case SystemLanguage::Chinese:
            return "Chinese";
        case SystemLanguage::English:
            return "English";
        case SystemLanguage::ChineseSimplified:
            return "ChineseSimplified";
        case SystemLanguage::ChineseTraditional:
            return "ChineseTraditional";
    }
    // Reached by a value without a case above, which is named by its decimal number.
    return std::to_string(static_cast<int>(language));
}

void SettingAsset::ApplyPackageLanguage() {
    // The package check comes first and wins over the channel; when neither matches, the language
    // stays as loaded.
    if (Common::IsDomesticAdPackage()) {
        SetCurrentLanguage(SystemLanguage::Chinese);
    } else if (ZephUtils::GetChannelName() == kEnglishChannel) {
        SetCurrentLanguage(SystemLanguage::English);
    }
}

}  // namespace rv
