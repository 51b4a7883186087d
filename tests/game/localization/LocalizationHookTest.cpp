// The core services through the installed hook: texts from the table, the language rule and name, and
// the player-name default through the real preference store.
#include "core/LocalizationHook.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LocalizationFixture.h"
#include "core/GameData.h"
#include "core/TUtility.h"
#include "localization/LocalizationSetting.h"

namespace rv {
namespace {

class LocalizationHookTest : public localization_testing::LocalizationFixture {
protected:
    // No Start follows the write, so these tests rely on the table being read later than the base
    // setup.
    void SetUp() override {
        LocalizationFixture::SetUp();
        WriteTable({{"Localization/2087", "d", "天"}});
        LocalizationSetting::InstallHook();
    }
};

TEST_F(LocalizationHookTest, TheHookAnswersFromTheTableAndTheSetting) {
    struct Case {
        int language;
        std::string dayWord;
        bool chinese;
        std::string name;
    };
    // 6, 40 and 41 count as Chinese, and any other language here takes the English text. Language
    // 12 has no name of its own: it still answers "d", but its name is the number "12".
    const std::vector<Case> cases{{6, "天", true, "Chinese"},
                                  {40, "天", true, "ChineseSimplified"},
                                  {41, "天", true, "ChineseTraditional"},
                                  {10, "d", false, "English"},
                                  {12, "d", false, "12"}};
    for (const Case& c : cases) {
        SCOPED_TRACE("language " + std::to_string(c.language));
        SetLanguage(c.language);
        EXPECT_EQ(LocalizationHook::GetString("2087"), c.dayWord);
        EXPECT_EQ(LocalizationHook::IsChineseLanguage(), c.chinese);
        EXPECT_EQ(LocalizationHook::LanguageName(), c.name);
    }
    // Cleared so that the exact comparison below sees just the one lost key.
    log.Clear();
    EXPECT_EQ(LocalizationHook::GetString("9999"), "9999");
    EXPECT_EQ(Errors(), std::vector<std::string>{"Error-Localization Lost: : 9999"});
}

TEST_F(LocalizationHookTest, CoreTextsUseTheTable) {
    SetLanguage(40);
    // 2 * 86400 + 3661 is 176461 seconds: two whole days, then 3661 seconds, which is one hour,
    // one minute and one second. Only the day word comes from the table, under key 2087.
    EXPECT_EQ(TUtility::GetTimeLED_Day(2 * 86400 + 3661), "2天 01:01:01");
    SetLanguage(10);
    EXPECT_EQ(TUtility::GetTimeLED_Day(2 * 86400 + 3661), "2d 01:01:01");
}

TEST_F(LocalizationHookTest, ThePlayerNameDefaultFollowsTheLanguageUntilANameIsStored) {
    struct Case {
        int language;
        std::string name;
    };
    // All cases share one run, so the default has to be worked out again at each read; a default
    // remembered from language 6 would make the case of language 10 fail.
    for (const Case& c : std::vector<Case>{{6, "玩家"}, {40, "玩家"}, {41, "玩家"}, {10, "Player"}, {0, "Player"}}) {
        SCOPED_TRACE("language " + std::to_string(c.language));
        SetLanguage(c.language);
        EXPECT_EQ(GameData::GetPlayerName(), c.name);
    }
    EXPECT_FALSE(Stored("PlayerName").has_value()) << "a default is not written";
    GameData::SetPlayerName("Mia");
    ReopenStore();
    // Language 6 would give 玩家 if the name had been lost, so reading "Mia" after the reopening
    // shows that a stored name beats the default.
    SetLanguage(6);
    EXPECT_EQ(GameData::GetPlayerName(), "Mia");
    auto stored = Stored("PlayerName");
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->type, engine::PrefType::String);
    EXPECT_EQ(stored->s, "Mia");
}

TEST_F(LocalizationHookTest, WithoutTheHookTheCoreFallsBack) {
    // With empty functions a key comes back as its own text, and language 6 no longer counts as
    // Chinese because the core has nobody to ask.
    LocalizationHook::Install({}, {});
    SetLanguage(6);
    EXPECT_EQ(LocalizationHook::GetString("2087"), "2087");
    EXPECT_FALSE(LocalizationHook::IsChineseLanguage());
    EXPECT_EQ(LocalizationHook::LanguageName(), "English");
    // Only the second function is given here, and its answer alone turns the name from "English"
    // to "Chinese".
    LocalizationHook::Install({}, [] { return true; });
    EXPECT_EQ(LocalizationHook::LanguageName(), "Chinese");
}

}  // namespace
}  // namespace rv
