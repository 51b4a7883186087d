// The language setting: the rule that decides Chinese or English, the language names, the stored
// value, start-up's forcing by package and channel, and how entries pick their language's field.
#include "localization/SettingAsset.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "LocalizationFixture.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/DataAsset.h"
#include "localization/LocalizatoinConfig.h"
#include "localization/LocalizationObject.h"

namespace rv {
namespace {

using LanguageRuleTest = localization_testing::LocalizationFixture;

// Drives the language setting through three stages: a number read from the stored asset when a run
// starts, a value set or forced during that run, and the choice of an entry's field from the
// result. Tests about the stored number call WriteLanguage before Start, because a run reads the
// asset and later changes stay in memory. The entry tests then rely on the same Chinese-or-English
// rule that the first test pins down. The two small entry types near the end leave one language
// out, to show what a lookup gives when its field is missing.
struct RuleCase {
    // Kept as a plain number so the cases can include values that have no language name, such as
    // 39 or -1.
    int language;
    bool chinese;
    std::string name;
};

TEST_F(LanguageRuleTest, ChineseAndItsVariantsCountAsChineseEverythingElseAsEnglish) {
    // The neighbours of each Chinese value are listed too: 5 and 7 around 6, 39 and 42 around 40
    // and 41. A rule written as a range would fail on them. Values without a name are expected to
    // print as their number.
    const std::vector<RuleCase> cases{
        {6, true, "Chinese"},       {40, true, "ChineseSimplified"}, {41, true, "ChineseTraditional"},
        {10, false, "English"},     {0, false, "0"},                 {5, false, "5"},
        {7, false, "7"},            {39, false, "39"},               {42, false, "42"},
        {-1, false, "-1"},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE("language " + std::to_string(c.language));
        const auto language = static_cast<SystemLanguage>(c.language);
        EXPECT_EQ(SettingAsset::IsChinese(language), c.chinese);
        EXPECT_EQ(SettingAsset::LanguageName(language), c.name);
        // Checks the same rule again through the current language, which must agree with the call
        // that takes the language as an argument.
        SetLanguage(c.language);
        EXPECT_EQ(SettingAsset::IsChineseLanguage(), c.chinese);
    }
}

TEST_F(LanguageRuleTest, TheLanguageIsReadFromTheSettingAsset) {
    WriteLanguage(40);
    Start();
    EXPECT_EQ(SettingAsset::CurrentLanguage(), SystemLanguage::ChineseSimplified);
    EXPECT_EQ(SettingAsset::Instance()->assetName(), "SettingAsset");
}

TEST_F(LanguageRuleTest, WithoutTheSettingAssetTheLanguageIsEnglish) {
    // The file has to go before Start, so that this run never finds a stored language.
    std::filesystem::remove(assets.path() / "SettingAsset.asset.json");
    Start();
    EXPECT_EQ(SettingAsset::CurrentLanguage(), SystemLanguage::English);
    EXPECT_EQ(log.Count(engine::LogType::Error, "SettingAsset"), 1) << "the missing asset is reported";
    SetLanguage(6);
    EXPECT_EQ(SettingAsset::CurrentLanguage(), SystemLanguage::Chinese) << "a set value lasts for the run";
}

TEST_F(LanguageRuleTest, ASetLanguageLastsForTheRunOnly) {
    WriteLanguage(10);
    Start();
    SetLanguage(6);
    harness->Step(3);
    // Releasing unused assets must not drop the set value and bring back the stored 10.
    harness->engine().assets().ReleaseUnused();
    EXPECT_EQ(SettingAsset::CurrentLanguage(), SystemLanguage::Chinese);
    Start();
    EXPECT_EQ(SettingAsset::CurrentLanguage(), SystemLanguage::English) << "a new run reads the asset again";
}

TEST_F(LanguageRuleTest, StartUpForcesTheLanguageByPackageThenChannel) {
    struct ForceCase {
        bool domestic;
        std::string channel;
        int stored;
        int expected;
    };
    // A domestic package forces 6 whatever the channel, so stored 41 becomes 6. Otherwise the
    // first channel forces 10, even over stored 40. Any other channel keeps the stored number: the
    // lower-case spelling leaves 6 and an empty channel leaves 3, so the match is case-sensitive.
    const std::vector<ForceCase> cases{
        {true, "DORVANE", 10, 6}, {true, "TEST", 41, 6},    {false, "DORVANE", 6, 10},
        {false, "DORVANE", 40, 10}, {false, "TEST", 40, 40}, {false, "dorvane", 6, 6},
        {false, "", 3, 3},
    };
    for (const ForceCase& c : cases) {
        SCOPED_TRACE("domestic " + std::to_string(c.domestic) + " channel '" + c.channel + "' stored " +
                     std::to_string(c.stored));
        WriteLanguage(c.stored);
        Start();
        shell->answers.domesticPackage = c.domestic;
        shell->answers.channel = c.channel;
        SettingAsset::ApplyPackageLanguage();
        EXPECT_EQ(static_cast<int>(SettingAsset::CurrentLanguage()), c.expected);
    }
}

TEST_F(LanguageRuleTest, AnEntryReadsTheFieldOfItsLanguage) {
    LocalizatoinConfig entry;
    entry.English = "Level";
    entry.Chinese = "关卡";
    struct FieldCase {
        int language;
        std::string expected;
    };
    // A language passed in is matched exactly against the entry's fields, so 40 and 41 read
    // English here although they count as Chinese elsewhere.
    const std::vector<FieldCase> cases{{6, "关卡"}, {10, "Level"}, {40, "Level"}, {41, "Level"}, {3, "Level"}};
    for (const FieldCase& c : cases) {
        SCOPED_TRACE("language " + std::to_string(c.language));
        EXPECT_EQ(entry.GetTranslation(static_cast<SystemLanguage>(c.language)), c.expected)
            << "only 6 and 10 are fields; any other language reads the default, English";
    }
    // Without an argument the current language first goes through the Chinese-or-English rule, so
    // 40 now gives the Chinese field, where passing 40 gave "Level".
    const std::vector<FieldCase> current{{6, "关卡"}, {40, "关卡"}, {41, "关卡"}, {10, "Level"}, {3, "Level"}};
    for (const FieldCase& c : current) {
        SCOPED_TRACE("current language " + std::to_string(c.language));
        SetLanguage(c.language);
        EXPECT_EQ(entry.GetTranslation(), c.expected);
        // The implicit conversion to a string follows the current language as well.
        const std::string converted = entry;
        EXPECT_EQ(converted, c.expected);
    }
}

TEST_F(LanguageRuleTest, SetTranslationWritesOnlyMappedLanguages) {
    LocalizatoinConfig entry;
    EXPECT_TRUE(entry.SetTranslation(SystemLanguage::Chinese, "确定"));
    EXPECT_TRUE(entry.SetTranslation(SystemLanguage::English, "OK"));
    // Writing has no fallback: 40 matches no field, so the call returns false and both texts stay
    // as they were.
    EXPECT_FALSE(entry.SetTranslation(SystemLanguage::ChineseSimplified, "别的"));
    EXPECT_EQ(entry.Chinese, "确定");
    EXPECT_EQ(entry.English, "OK");
}

// An entry type with an English field only.
struct EnglishOnly : LocalizationObject<EnglishOnly, std::string> {
    std::string Text = "Hello";
    // Absent from LocalizationFields, so no language can reach it.
    std::string Untagged = "unused";
    // Pairs each language with a pointer to the member that holds its value; the inherited
    // GetTranslation and SetTranslation work from this table.
    static std::array<LocalizationFieldAttribute<EnglishOnly, std::string>, 1> LocalizationFields() {
        return {{{SystemLanguage::English, &EnglishOnly::Text}}};
    }
};

TEST_F(LanguageRuleTest, AnEntryWithoutTheLanguagesFieldFallsBackToEnglish) {
    EnglishOnly entry;
    SetLanguage(6);
    EXPECT_EQ(entry.GetTranslation(), "Hello");
    EXPECT_EQ(entry.GetTranslation(SystemLanguage::Chinese), "Hello");
    // Reading falls back to English but writing must not, or a Chinese text would overwrite the
    // English one.
    EXPECT_FALSE(entry.SetTranslation(SystemLanguage::Chinese, "你好"));
    EXPECT_EQ(entry.Text, "Hello");
}

// An entry type of another value type, with no English field at all.
struct NumberByLanguage : LocalizationObject<NumberByLanguage, int> {
    int chinese = 6;
    static std::array<LocalizationFieldAttribute<NumberByLanguage, int>, 1> LocalizationFields() {
        return {{{SystemLanguage::Chinese, &NumberByLanguage::chinese}}};
    }
};

TEST_F(LanguageRuleTest, AnEntryWithNeitherFieldGivesAnEmptyValue) {
    NumberByLanguage entry;
    SetLanguage(10);
    // With no English field left to fall back to, the result is a value-initialized int, 0.
    EXPECT_EQ(entry.GetTranslation(), 0);
    SetLanguage(40);
    EXPECT_EQ(entry.GetTranslation(), 6);
}

}  // namespace
}  // namespace rv
