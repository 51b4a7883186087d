// The text table: lookups by key in each language, lost keys, entry order, reverse lookups and the
// font of each language.
#include "localization/LocalizationSetting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LocalizationFixture.h"
#include "engine/render/Font.h"

namespace rv {
namespace {

using localization_testing::Entry;
using Strings = std::vector<std::string>;

class LocalizationSettingTest : public localization_testing::LocalizationFixture {
protected:
    void SetUp() override {
        LocalizationFixture::SetUp();
        // The key is the part after the last slash. The third entry sits in another folder to show
        // that 1016 is found all the same.
        WriteTable({{"Localization/1030", "No network", "没有网络"},
                    {"Localization/2004", "Level {0}", "第{0}关"},
                    {"Other/1016", "OK", "确定"}});
    }
};

struct LookupCase {
    int language;
    std::string key;
    std::string expected;
};

TEST_F(LocalizationSettingTest, AKeyGivesTheTextOfTheLanguageRule) {
    // Languages 3 and 42 stand for those outside the Chinese group of 6, 40 and 41: they get the
    // English text and log nothing, so falling back to English is not an error.
    const std::vector<LookupCase> cases{
        {6, "1030", "没有网络"},  {40, "2004", "第{0}关"}, {41, "1016", "确定"}, {10, "1030", "No network"},
        {10, "1016", "OK"},     {3, "2004", "Level {0}"}, {42, "1030", "No network"},
    };
    for (const LookupCase& c : cases) {
        SCOPED_TRACE("language " + std::to_string(c.language) + " key " + c.key);
        SetLanguage(c.language);
        EXPECT_EQ(LocalizationSetting::GetString(c.key), c.expected);
    }
    EXPECT_EQ(Errors(), Strings{});
}

TEST_F(LocalizationSettingTest, AMissingKeyIsItsOwnTextAndIsLogged) {
    for (int language : {6, 10}) {
        SetLanguage(language);
        // The same key is logged again at each lookup, so the log is emptied to keep one pass from
        // counting the other's message.
        log.Clear();
        EXPECT_EQ(LocalizationSetting::GetString("1032"), "1032");
        EXPECT_EQ(Errors(), Strings{"Error-Localization Lost: : 1032"});
    }
    log.Clear();
    EXPECT_EQ(LocalizationSetting::GetString("Localization/1030"), "Localization/1030")
        << "entries are keyed by their name without folders";
    EXPECT_EQ(LocalizationSetting::GetString(""), "");
    EXPECT_EQ(Errors(), (Strings{"Error-Localization Lost: : Localization/1030", "Error-Localization Lost: : "}));
}

TEST_F(LocalizationSettingTest, WithoutATableEveryKeyIsLost) {
    // The setup has already written a table, so it is deleted and a new run started, which finds
    // none.
    std::filesystem::remove(assets.path() / "Localization Setting.asset.json");
    Start();
    EXPECT_EQ(LocalizationSetting::GetString("1030"), "1030");
    // Counted by its text instead of comparing the whole log, so other errors about the missing
    // table would not fail the test.
    EXPECT_EQ(log.Count(engine::LogType::Error, "Error-Localization Lost: : 1030"), 1);
}

TEST_F(LocalizationSettingTest, ALaterEntryOfTheSameKeyWins) {
    // Three entries make two keys, because both Localization/1030 and Copy/1030 shorten to 1030.
    // The index keeps the later one, "second", while the list keeps all three; hence the sizes 2
    // and 3 below.
    WriteTable({{"Localization/1030", "first", "一"}, {"Copy/1030", "second", "二"}, {"Localization/1016", "OK", "好"}});
    Start();
    SetLanguage(10);
    EXPECT_EQ(LocalizationSetting::GetString("1030"), "second");
    EXPECT_EQ(LocalizationSetting::Instance()->Dic_Config.size(), 2u);
    EXPECT_EQ(LocalizationSetting::Instance()->m_Configs.size(), 3u);
}

TEST_F(LocalizationSettingTest, AMissingEntryAssetIsLeftOutOfTheIndex) {
    // Written by hand because WriteTable also creates an asset for each name it lists, and here
    // "Localization/none" must have none. The asset of 1030 is still there from the setup.
    assets.Write("Localization Setting.asset.json",
                 R"({"type": "LocalizationSetting", "EnglishFont": "TestLatin", "ChineseFont": "TestCjk",
                     "m_Configs": ["Localization/none", "Localization/1030"]})");
    Start();
    SetLanguage(10);
    // The gap comes first in the list, so finding 1030 shows that loading goes on past it.
    EXPECT_EQ(LocalizationSetting::GetString("1030"), "No network");
    EXPECT_EQ(LocalizationSetting::Instance()->Dic_Config.count("none"), 0u);
}

TEST_F(LocalizationSettingTest, AnEntryIsFoundByEitherOfItsTextsInTableOrder) {
    // "Same" belongs to both a and b, and the first in the table is the answer, unlike a lookup by
    // key, where the last one wins. Entry c has its languages swapped, so "Cee" is found only if
    // the Chinese column is searched too.
    WriteTable({{"Localization/a", "Same", "甲"}, {"Localization/b", "Same", "乙"}, {"Localization/c", "丙", "Cee"}});
    Start();
    // Both languages must give the same answers: the search looks at both texts of an entry
    // whatever the current language is.
    for (int language : {6, 10}) {
        SetLanguage(language);
        auto same = LocalizationSetting::GetConfig("Same");
        ASSERT_NE(same, nullptr);
        EXPECT_EQ(same->Key(), "a");
        auto byChinese = LocalizationSetting::GetConfig("乙");
        ASSERT_NE(byChinese, nullptr);
        EXPECT_EQ(byChinese->Key(), "b");
        auto c = LocalizationSetting::GetConfig("Cee");
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->Key(), "c");
        EXPECT_EQ(LocalizationSetting::GetConfig("c"), nullptr) << "a key is not a text";
        // The comparison is case-sensitive, so "same" does not find "Same".
        EXPECT_EQ(LocalizationSetting::GetConfig("same"), nullptr);
    }
}

TEST_F(LocalizationSettingTest, TheFontFollowsTheLanguage) {
    struct FontCase {
        int language;
        std::string font;
    };
    // The list returns to 6 at the end, so the font has to change back after Latin and not just
    // change once.
    const std::vector<FontCase> cases{{6, "Font/TestCjk"},    {10, "Font/TestLatin"}, {40, "Font/TestCjk"},
                                      {41, "Font/TestCjk"},   {0, "Font/TestLatin"},  {6, "Font/TestCjk"}};
    for (const FontCase& c : cases) {
        SCOPED_TRACE("language " + std::to_string(c.language));
        SetLanguage(c.language);
        auto font = LocalizationSetting::LocalizationFont();
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->name(), c.font);
        // Asking for the font also stores it in nowFont, which is why no update is due straight
        // afterwards.
        EXPECT_EQ(LocalizationSetting::Instance()->nowFont, font);
        EXPECT_FALSE(LocalizationSetting::IsUpdateFont());
    }
    EXPECT_EQ(Errors(), Strings{});
}

TEST_F(LocalizationSettingTest, AChangedLanguageAsksForAnotherFont) {
    SetLanguage(10);
    auto latin = LocalizationSetting::LocalizationFont();
    ASSERT_NE(latin, nullptr);
    // Setting the same language again asks for no new font; what counts is whether the current
    // font still suits the language.
    SetLanguage(10);
    EXPECT_FALSE(LocalizationSetting::IsUpdateFont());
    SetLanguage(40);
    // IsUpdateFont only reports. The old font stays in nowFont until LocalizationFont is called,
    // and that call ends the request.
    EXPECT_TRUE(LocalizationSetting::IsUpdateFont());
    EXPECT_EQ(LocalizationSetting::Instance()->nowFont, latin) << "the font changes when it is next asked for";
    EXPECT_EQ(LocalizationSetting::LocalizationFont()->name(), "Font/TestCjk");
    EXPECT_FALSE(LocalizationSetting::IsUpdateFont());
}

TEST_F(LocalizationSettingTest, TheFontIsLoadedWithTheTable) {
    WriteLanguage(41);
    Start();
    auto table = LocalizationSetting::Instance();
    // nowFont is read without a call to LocalizationFont, so loading the table must have filled
    // it, here from language 41 in the asset.
    ASSERT_NE(table->nowFont, nullptr);
    EXPECT_EQ(table->nowFont->name(), "Font/TestCjk");
}

}  // namespace
}  // namespace rv
