/*
 * Writes fonts, a language setting and a text table as small JSON assets, so that the localization
 * tests run on data they choose. Setup lays down the fonts and the language after the base
 * fixture's own setup, and a derived test then writes its table, which refers to those fonts by
 * name. A language can be set in two ways: in the asset, for a run begun later with Start, or
 * directly in the running setting.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/render/Font.h"
#include "game/core/GameTestFixture.h"
#include "core/LocalizationHook.h"
#include "core/SystemLanguage.h"
#include "localization/SettingAsset.h"

namespace localization_testing {

struct Entry {
    std::string name;  // asset name, e.g. "Localization/1030"
    std::string english;
    std::string chinese;
};

// The game fixture with two fonts and a language setting (English) written into its assets; tests add
// their text table.
class LocalizationFixture : public game_testing::GameFixture {
protected:
    static constexpr const char* kLatinFont = "TestLatin";
    static constexpr const char* kCjkFont = "TestCjk";

    void SetUp() override {
        GameFixture::SetUp();
        WriteFont(kLatinFont);
        WriteFont(kCjkFont);
        WriteLanguage(10);
    }
    // The hook is static and outlives a test, so it is emptied here; otherwise the next test would
    // begin with this one's functions.
    void TearDown() override { rv::LocalizationHook::Install({}, {}); }

    void WriteFont(const std::string& name) const {
        // Both fonts use the same font file, so tests can tell them apart only by asset name.
        assets.Write("Font/" + name + ".font.json",
                     std::string(R"({"file": ")") + engine::Font::kDefaultFile + R"(", "index": 0})");
    }

    // Texts are pasted into the JSON unescaped, so an entry must not contain a quote or a
    // backslash.
    void WriteTable(const std::vector<Entry>& entries) const {
        std::string list;
        for (const Entry& e : entries) {
            assets.Write(e.name + ".asset.json", R"({"type": "LocalizatoinConfig", "English": ")" + e.english +
                                                     R"(", "Chinese": ")" + e.chinese + "\"}");
            list += (list.empty() ? "\"" : ", \"") + e.name + "\"";
        }
        assets.Write("Localization Setting.asset.json",
                     std::string(R"({"type": "LocalizationSetting", "EnglishFont": ")") + kLatinFont +
                         R"(", "ChineseFont": ")" + kCjkFont + R"(", "m_Configs": [)" + list + "]}");
    }

    void WriteLanguage(int language) const {
        assets.Write("SettingAsset.asset.json",
                     R"({"type": "SettingAsset", "Language": )" + std::to_string(language) + "}");
    }

    static void SetLanguage(int language) {
        rv::SettingAsset::SetCurrentLanguage(static_cast<rv::SystemLanguage>(language));
    }

    std::vector<std::string> Errors() const { return log.Messages(engine::LogType::Error); }
};

}  // namespace localization_testing
