// The game's own text table and language setting: every key the code asks for, in both languages,
// with the same placeholders, and fonts that exist.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "core/LocalizationHook.h"
#include "engine/core/Engine.h"
#include "engine/render/Font.h"
#include "engine/util/JsonUtil.h"
#include "level/ELevelMode.h"
#include "localization/LocalizationSetting.h"
#include "localization/SettingAsset.h"
#include "support/EngineHarness.h"
#include "support/LogCapture.h"

namespace rv {
namespace {

// Holds the shipped text table against the sources that read it and the windows that show it.
// KeysInSources collects key names by pattern, and the key test joins them with RequiredKeys and
// looks them up in Dic_Config; HasCjk and Placeholders then judge a pair of texts. The fixture
// starts an engine on the shipped assets with the log captured beside it. The window test reads
// the prefab JSON itself and opens no window.
const std::filesystem::path kAssets = RV_DEFAULT_ASSETS;
// Derived from kAssets, so it must stay below it: globals of one source file are initialised in
// the order they are written.
const std::filesystem::path kSources = kAssets.parent_path() / "src";

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Keys the game's sources pass to the table: string literals given to GetString of the table or of
// the hook, and named constants given to them whose definition is a string literal.
std::set<std::string> KeysInSources() {
    // Group 2 is a literal without its quotes, group 3 a bare identifier. GetString("2004") gives
    // 2004 in group 2; an argument such as Type::kName fits neither and is passed over.
    const std::regex call(R"re((?:LocalizationSetting|LocalizationHook)::GetString\(\s*("([^"]*)"|(\w+))\s*\))re");
    std::set<std::string> keys;
    std::set<std::string> constants;
    std::vector<std::string> texts;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kSources)) {
        const auto ext = entry.path().extension();
        if (ext != ".cpp" && ext != ".h") continue;
        // Kept for the second pass, since a constant may be defined in another file than the one
        // that uses it.
        texts.push_back(ReadAll(entry.path()));
        const std::string& text = texts.back();
        for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it) {
            if ((*it)[2].matched) keys.insert((*it)[2].str());
            if ((*it)[3].matched && (*it)[3].str() != "key") constants.insert((*it)[3].str());
        }
    }
    for (const std::string& name : constants) {
        // The name must be followed directly by = and the literal: kDay = "2087" yields 2087,
        // while kDay[] = "2087" is not matched.
        const std::regex definition("\\b" + name + R"re(\s*=\s*"([^"]*)")re");
        bool found = false;
        for (const std::string& text : texts) {
            std::smatch m;
            if (std::regex_search(text, m, definition)) {
                keys.insert(m[1].str());
                found = true;
            }
        }
        EXPECT_TRUE(found) << "no definition of the key constant " << name;
    }
    return keys;
}

bool HasCjk(const std::string& utf8) {
    // Lead bytes 0xE4..0xE9 start the common CJK ideographs (U+4E00..U+9FFF).
    for (unsigned char c : utf8) {
        // The bytes after a lead byte lie in 0x80..0xBF, so they cannot be taken for one: U+5929
        // is E5 A4 A9 and matches on E5. Full-width punctuation starts with E3 or EF and does not
        // count. The loop needs unsigned char, as a signed char would be negative here.
        if (c >= 0xE4 && c <= 0xE9) return true;
    }
    return false;
}

// A multiset ignores the order, which may differ between languages, but counts repeats: "{0} of
// {1}" equals "{1}: {0}", while "{0}{0}" differs from "{0}".
std::multiset<std::string> Placeholders(const std::string& text) {
    const std::regex placeholder(R"(\{\d+\})");
    std::multiset<std::string> found;
    for (std::sregex_iterator it(text.begin(), text.end(), placeholder), end; it != end; ++it)
        found.insert(it->str());
    return found;
}

class ShippedTableTest : public ::testing::Test {
protected:
    // Declared before the harness, so it is constructed first and destroyed last, and the
    // harness's start falls within its life.
    testing_support::LogCapture log;
    testing_support::EngineHarness harness{kAssets};
};

TEST_F(ShippedTableTest, TheTableLoadsWhole) {
    auto table = LocalizationSetting::Instance();
    ASSERT_FALSE(table->m_Configs.empty());
    for (const auto& config : table->m_Configs) EXPECT_NE(config, nullptr);
    EXPECT_EQ(table->Dic_Config.size(), table->m_Configs.size()) << "no key twice";
    EXPECT_EQ(log.Messages(engine::LogType::Error), std::vector<std::string>{});
}

TEST_F(ShippedTableTest, EveryKeyTheCodeAsksForHasBothTexts) {
    std::set<std::string> keys(LocalizationSetting::RequiredKeys().begin(), LocalizationSetting::RequiredKeys().end());
    const std::set<std::string> inSources = KeysInSources();
    // Guards the scan itself: if the pattern or folder stopped matching, the checks below would
    // quietly cover RequiredKeys alone.
    EXPECT_TRUE(inSources.count("2087")) << "the day word of the time texts is found in the sources";
    keys.insert(inSources.begin(), inSources.end());
    // Mode 1 needs key 3001, mode 2 key 3002, and so on. A key put together at run time is no
    // literal the scan can find, hence this check on the joined set.
    for (int mode = 1; mode <= static_cast<int>(kLastLevelMode); ++mode)
        EXPECT_TRUE(keys.count(std::to_string(3000 + mode))) << mode;

    const auto& index = LocalizationSetting::Instance()->Dic_Config;
    for (const std::string& key : keys) {
        SCOPED_TRACE("key " + key);
        auto it = index.find(key);
        // Must be an ASSERT, as the iterator is dereferenced next; the first missing key therefore
        // ends the test.
        ASSERT_NE(it, index.end());
        const LocalizatoinConfig& entry = *it->second;
        EXPECT_FALSE(entry.English.empty());
        EXPECT_FALSE(entry.Chinese.empty());
        EXPECT_TRUE(HasCjk(entry.Chinese)) << entry.Chinese;
        EXPECT_FALSE(HasCjk(entry.English)) << entry.English;
        EXPECT_EQ(Placeholders(entry.Chinese), Placeholders(entry.English));
    }
}

// Walks the table instead of the asked-for keys, so entries that no source names are checked too.
TEST_F(ShippedTableTest, EveryEntryOfTheTableHasBothTexts) {
    for (const auto& [key, entry] : LocalizationSetting::Instance()->Dic_Config) {
        SCOPED_TRACE("key " + key);
        ASSERT_NE(entry, nullptr);
        EXPECT_FALSE(entry->English.empty());
        EXPECT_TRUE(HasCjk(entry->Chinese)) << entry->Chinese;
        EXPECT_FALSE(HasCjk(entry->English)) << entry->English;
        EXPECT_EQ(Placeholders(entry->Chinese), Placeholders(entry->English));
    }
}

TEST_F(ShippedTableTest, FormatKeysCarryTheirNumber) {
    for (const char* key : {"2004", "2027"}) {
        for (int language : {6, 10}) {
            SCOPED_TRACE(std::string(key) + " in " + std::to_string(language));
            SettingAsset::SetCurrentLanguage(static_cast<SystemLanguage>(language));
            // Exactly one {0} is expected: without it the number would have no place in the text,
            // and a second placeholder would stay unfilled.
            EXPECT_EQ(Placeholders(LocalizationSetting::GetString(key)), std::multiset<std::string>{"{0}"});
        }
    }
}

TEST_F(ShippedTableTest, BothLanguagesHaveAnInstalledFont) {
    for (int language : {6, 10}) {
        SCOPED_TRACE("language " + std::to_string(language));
        SettingAsset::SetCurrentLanguage(static_cast<SystemLanguage>(language));
        auto font = LocalizationSetting::LocalizationFont();
        ASSERT_NE(font, nullptr);
        EXPECT_NE(font->name(), "default") << "not the fallback of a missing font";
        EXPECT_TRUE(font->valid());
        EXPECT_FALSE(LocalizationSetting::IsUpdateFont());
    }
    EXPECT_EQ(log.Messages(engine::LogType::Error), std::vector<std::string>{});
}

TEST_F(ShippedTableTest, TheShippedLanguageIsOneTheGameKnows) {
    const std::string name = SettingAsset::LanguageName(SettingAsset::CurrentLanguage());
    EXPECT_TRUE(name == "Chinese" || name == "English") << name;
    EXPECT_EQ(log.Messages(engine::LogType::Error), std::vector<std::string>{});
}

// A window's words come from the table, so that the Chinese edition never shows an English label:
// every text of a shipped window that holds a word is tied to a table entry. Left out: the game's
// name and the developer's frame counter.
TEST_F(ShippedTableTest, EveryWordOfAShippedWindowComesFromTheTable) {
    const std::set<std::string> untranslated{"Label_Title", "Root_FPS"};
    // Two letters in a row make a word, so "25", "x2" and "{0}" need no table entry.
    const std::regex word("[A-Za-z]{2,}");
    std::vector<std::string> found;
    // Tests for the key before reading it, because operator[] on a const Json has no defined
    // result for a missing key.
    const auto member = [](const engine::Json& o, const char* key) -> std::string {
        return o.is_object() && o.contains(key) && o[key].is_string() ? o[key].get<std::string>() : "";
    };
    const auto list = [](const engine::Json& o, const char* key) {
        return o.is_object() && o.contains(key) && o[key].is_array() ? o[key] : engine::Json::array();
    };
    // A std::function, so that the lambda can call itself by name for the children.
    std::function<void(const engine::Json&, const std::string&)> walk = [&](const engine::Json& o,
                                                                            const std::string& file) {
        std::string text;
        bool hasText = false, tied = false;
        for (const engine::Json& c : list(o, "components")) {
            if (member(c, "type") == "Text") {
                hasText = true;
                text = member(c, "text");
            }
            if (member(c, "type") == "LocalizationText" && c.contains("m_Localization")) tied = true;
        }
        const std::string name = member(o, "name");
        // Judged after the loop because the Text and its LocalizationText may stand in either
        // order among the components. The children are walked whatever the result, so an exempt
        // name does not exempt what lies below it.
        if (hasText && !tied && !untranslated.count(name) && std::regex_search(text, word))
            found.push_back(file + ": " + name + " \"" + text + "\"");
        for (const engine::Json& child : list(o, "children")) walk(child, file);
    };
    for (const auto& entry : std::filesystem::directory_iterator(kAssets / "UI")) {
        const std::string file = entry.path().filename().string();
        if (!file.ends_with(".prefab.json")) continue;
        engine::Json window;
        std::string error;
        ASSERT_TRUE(engine::JsonUtil::ParseFile(entry.path(), window, error)) << error;
        walk(window, file);
    }
    EXPECT_EQ(found, std::vector<std::string>{});
}

}  // namespace
}  // namespace rv
