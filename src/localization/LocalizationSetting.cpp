/*
 * Looks up texts by key and supplies the font for the current language. The static calls go
 * through Instance(), which keeps one table in LocalizationState and indexes it on first use. The
 * language is read at each lookup, so a switch needs no new index, and the font is swapped when it
 * is next asked for.
 */
#include "localization/LocalizationSetting.h"

#include <fmt/format.h>

#include "core/LocalizationHook.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/Font.h"
#include "level/ELevelMode.h"
#include "localization/LocalizationState.h"
#include "localization/SettingAsset.h"

namespace rv {

RV_REGISTER_TYPE(LocalizationSetting)

void LocalizationSetting::Describe(engine::TypeBuilder<LocalizationSetting>& b) {
    b.Field("EnglishFont", &LocalizationSetting::EnglishFont)
        .Field("ChineseFont", &LocalizationSetting::ChineseFont)
        .Field("m_Configs", &LocalizationSetting::m_Configs);
}

std::shared_ptr<LocalizationSetting> LocalizationSetting::Instance() {
    LocalizationState* state = LocalizationState::Of();
    // Without a state there is nowhere to keep a table, so each call gets a new empty one and
    // GetString() gives back its key.
    if (!state) return std::make_shared<LocalizationSetting>();
    if (!state->table) {
        auto table = Load(engine::Engine::Current()->assets(), kAssetName);
        if (!table) table = std::make_shared<LocalizationSetting>();
        state->table = table;
        table->OnEnable();
    }
    return state->table;
}

void LocalizationSetting::OnEnable() {
    // Cleared first, so that a repeated call leaves no key that m_Configs has since lost.
    Dic_Config.clear();
    for (const auto& config : m_Configs) {
        if (config) Dic_Config[config->Key()] = config;
    }
    LoadFont();
}

std::string LocalizationSetting::GetString(std::string_view key) {
    const auto table = Instance();
    auto it = table->Dic_Config.find(key);
    if (it == table->Dic_Config.end()) {
        engine::Debug::LogError(std::string(LOCALIZATION_LOST) + ": " + std::string(key));
        return std::string(key);
    }
    return it->second->GetTranslation();
}

// With value 7, "Level {0}" becomes "Level 7", while "Level {1}" throws, as only argument 0
// exists, and comes back unchanged. A missing key is formatted as its own text.
std::string LocalizationSetting::GetStringFormat(std::string_view key, int value) {
    const std::string text = GetString(key);
    try {
        return fmt::format(fmt::runtime(text), value);
    } catch (const fmt::format_error& e) {
        engine::Debug::LogError("Text '" + text + "' is not a valid pattern: " + e.what());
        return text;
    }
}

// Scans m_Configs rather than Dic_Config, so an entry whose key was taken over by a later one can
// still be found. The match is exact.
std::shared_ptr<LocalizatoinConfig> LocalizationSetting::GetConfig(std::string_view txt) {
    for (const auto& config : Instance()->m_Configs) {
        if (config && (config->Chinese == txt || config->English == txt)) return config;
    }
    return nullptr;
}

std::shared_ptr<engine::Font> LocalizationSetting::LocalizationFont() {
    return Instance()->LoadFont();
}

bool LocalizationSetting::IsUpdateFont() {
    const auto table = Instance();
    return !table->nowFont || table->nowFont->name() != table->WantedFontName();
}

const std::vector<std::string>& LocalizationSetting::RequiredKeys() {
    // Built once, on the first call. Mode 1 gives "3001", and raising kLastLevelMode extends the
    // list.
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> all{"1005", "1016", "1030", "1032", "1034", "2004",
                                     "2008", "2009", "2027", "2087"};
        // The mechanic tips: 3000 + each level mode label, 1 (Drag) to the last.
        for (int mode = 1; mode <= static_cast<int>(kLastLevelMode); ++mode) all.push_back(std::to_string(3000 + mode));
        return all;
    }();
    return keys;
}

void LocalizationSetting::InstallHook() {
    LocalizationHook::Install(
        [](std::string_view key) { return GetString(key); }, [] { return SettingAsset::IsChineseLanguage(); },
        [] { return SettingAsset::LanguageName(SettingAsset::CurrentLanguage()); });
}

std::string LocalizationSetting::WantedFontName() const {
    return std::string(kFontFolder) + (SettingAsset::IsChineseLanguage() ? ChineseFont : EnglishFont);
}

std::shared_ptr<engine::Font> LocalizationSetting::LoadFont() {
    engine::Engine* e = engine::Engine::Current();
    // With no engine there are no assets to load from, so the font already held is returned,
    // possibly null.
    if (!e) return nowFont;
    const std::string wanted = WantedFontName();
    // Reloads only when the name differs, so repeated calls are cheap; a load that gave null is
    // tried again next time.
    if (!nowFont || nowFont->name() != wanted) nowFont = engine::Font::Load(e->assets(), wanted);
    return nowFont;
}

}  // namespace rv
