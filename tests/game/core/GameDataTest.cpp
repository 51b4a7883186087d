/*
 * Exercises the static GameData functions against a real preference store: defaults, stored keys
 * and types, change events, milestones, login days and the A/B mode. Each test calls the setters,
 * then judges the result through the getters, the raw store rows, the captured log or the
 * milestone list that a signal fills. Tests that depend on the date keep a fixed clock alive
 * around the calls. Later tests go below the functions: they edit the SQLite file while the store
 * is detached, or drop the harness and run the game binary on the same data folder.
 */
#include "core/GameData.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "core/LocalizationHook.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/util/JsonUtil.h"
#include "game/core/GameTestFixture.h"
#include "support/LogCapture.h"

namespace rv {
namespace {

using engine::PlayerPrefs;
using engine::PrefType;
using Date = GameClock::Date;

// Adds a record of milestone names to the common fixture. The handler captures this, so the
// connection has to end before the fixture object goes away.
class GameDataTest : public game_testing::GameFixture {
protected:
    std::vector<std::string> milestones;
    engine::Signal<const std::string&>::Id milestoneConnection = 0;

    void SetUp() override {
        GameFixture::SetUp();
        milestoneConnection =
            GameData::OnMilestone().Connect([this](const std::string& m) { milestones.push_back(m); });
    }
    void TearDown() override { GameData::OnMilestone().Disconnect(milestoneConnection); }

    // Hands over the collected names and leaves the list empty, so each check sees only what was
    // sent since the previous call.
    std::vector<std::string> TakeMilestones() { return std::exchange(milestones, {}); }
};

// Fixes "now" at a local date and time.
GameClock::ScopedSource At(Date d, int hour = 12) {
    // The date is converted once, when the lambda is built, so every reading gives the same
    // instant. Callers keep the returned object in a local variable for as long as they need the
    // fixed time.
    return GameClock::ScopedSource([t = GameClock::FromLocal(d, hour)] { return t; });
}

TEST_F(GameDataTest, FreshStoreReadsTheDefaults) {
    struct Case {
        const char* what;
        std::function<std::string()> read;
        std::string expected;
    };
    // std::to_string promotes a bool to int, so flag getters give "0" or "1" and can share the
    // table with the counters.
    auto n = [](auto f) { return [f] { return std::to_string(f()); }; };
    const std::vector<Case> cases = {
        {"Coin", n(GameData::GetCoin), "0"},
        {"Diamond", n(GameData::GetDiamond), "0"},
        {"LevelIndex", n(GameData::GetLevelIndex), "0"},
        {"LevelLastPlay", n(GameData::GetLevelLastPlay), "0"},
        {"clear times", n(GameData::GetLevelClearTimes), "0"},
        {"LevelData", GameData::GetLevelData, ""},
        {"LoginDate", [] { return GameClock::DateText(GameData::GetLoginDate()); }, "1970-1-1"},
        {"LoginDays", n(GameData::GetLoginDays), "0"},
        {"LoginAwardGET", n(GameData::GetLoginAwardGet), "0"},
        {"LoginAwardIndex", n(GameData::GetLoginAwardIndex), "0"},
        {"TotalPlayTimes", n(GameData::GetTotalPlayTimes), "0"},
        {"PlayerName", GameData::GetPlayerName, "Player"},
        {"Vibrate", n(GameData::GetVibrate), "1"},
        {"OwnKey", n(GameData::GetOwnKey), "0"},
        {"TurntablePlayed", n(GameData::GetTurntablePlayed), "0"},
        {"DataVersion", n(GameData::GetDataVersion), "0"},
        {"KRV_BackgroundPlay", n(GameData::GetKRVBackgroundPlay), "0"},
        {"GDPR_EUUser", n(GameData::GetGDPR_EUUser), "0"},
        {"GDPR_Verify", n(GameData::GetGDPR_Verify), "0"},
        {"GDPR_ANALYTICS", n(GameData::GetGDPR_Analytics), "1"},
        {"GDPR_ADS", n(GameData::GetGDPR_ADS), "1"},
        {"ABTest", n(GameData::GetUserABTest), "0"},
        {"ABInitVersion", GameData::GetABInitVersion, "1.0.6"},
        {"HadSetABVersionBefore", n(GameData::HadSetABVersionBefore), "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.read(), c.expected) << c.what;
    // The A/B version shows why this matters: its getter answers 1.0.6 with no row behind it,
    // while HadSetABVersionBefore must still say 0. A getter that stored its default would change
    // that answer.
    EXPECT_TRUE(store().Entries().empty()) << "reading must not write";
}

// The second callback decides the language of the default name: one that returns true gives the
// Chinese default, none gives the English one. A stored name replaces either.
TEST_F(GameDataTest, PlayerNameDefaultFollowsTheLanguage) {
    LocalizationHook::Install({}, [] { return true; });
    EXPECT_EQ(GameData::GetPlayerName(), "玩家");
    LocalizationHook::Install({}, {});
    EXPECT_EQ(GameData::GetPlayerName(), "Player");
    GameData::SetPlayerName("Ann");
    EXPECT_EQ(GameData::GetPlayerName(), "Ann");
}

// Every setter writes exactly its key, with its type, and the value survives a restart.
TEST_F(GameDataTest, EachSetterStoresItsKeyAndType) {
    // The value is held as text for both types, and is compared with the integer or the string
    // field of the row according to the type.
    struct Case {
        std::function<void()> set;
        std::string key;
        PrefType type;
        std::string value;
    };
    // Some values show a rule of the setter and not just a copy of its argument. SetOwnKey(7)
    // stores 3, the upper limit. SetLevelClearTimes(false) adds one to the missing count, while
    // true sets it to 0. SetLevelIndex(1) runs without a catalogue and below the first milestone,
    // so no flag row joins its own.
    const std::vector<Case> cases = {
        {[] { GameData::SetCoin(5, std::nullopt, false); }, "Coin", PrefType::Int, "5"},
        {[] { GameData::SetDiamond(3); }, "Diamond", PrefType::Int, "3"},
        {[] { GameData::SetLevelLastPlay(4); }, "LevelLastPlay", PrefType::Int, "4"},
        {[] { GameData::SetLevelClearTimes(false); }, "通关次数", PrefType::Int, "1"},
        {[] { GameData::SetLevelClearTimes(true); }, "通关次数", PrefType::Int, "0"},
        {[] { GameData::SetLevelData("{\"List_Data\":[]}"); }, "LevelData", PrefType::String,
         "{\"List_Data\":[]}"},
        {[] { GameData::AddTotalPlayTimes(); }, "TotalPlayTimes", PrefType::Int, "1"},
        {[] { GameData::SetLoginAwardGet(true); }, "LoginAwardGET", PrefType::Int, "1"},
        {[] { GameData::SetLoginAwardGet(false); }, "LoginAwardGET", PrefType::Int, "0"},
        {[] { GameData::SetLoginAwardIndex(); }, "LoginAwardIndex", PrefType::Int, "1"},
        {[] { GameData::SetVibrate(false); }, "Vibrate", PrefType::Int, "0"},
        {[] { GameData::SetPlayerName("Ann"); }, "PlayerName", PrefType::String, "Ann"},
        {[] { GameData::SetDataVersion(); }, "DataVersion", PrefType::Int, "1"},
        {[] { GameData::SetDataVersion(9); }, "DataVersion", PrefType::Int, "9"},
        {[] { GameData::SetOwnKey(2); }, "OwnKey", PrefType::Int, "2"},
        {[] { GameData::SetOwnKey(7); }, "OwnKey", PrefType::Int, "3"},
        {[] { GameData::SetTurntablePlayed(1); }, "TurntablePlayed", PrefType::Int, "1"},
        {[] { GameData::AddKRVBackgroundPlay(false); }, "KRV_BackgroundPlay", PrefType::Int, "1"},
        {[] { GameData::AddKRVBackgroundPlay(true); }, "KRV_BackgroundPlay", PrefType::Int, "0"},
        {[] { GameData::SetGDPR_EUUser(1); }, "GDPR_EUUser", PrefType::Int, "1"},
        {[] { GameData::SetGDPR_Verify(true); }, "GDPR_Verify", PrefType::Int, "1"},
        {[] { GameData::SetGDPR_Analytics(false); }, "GDPR_ANALYTICS", PrefType::Int, "0"},
        {[] { GameData::SetGDPR_ADS(false); }, "GDPR_ADS", PrefType::Int, "0"},
        {[] { GameData::SetUserABTest(true); }, "ABTest", PrefType::Int, "1"},
        {[] { GameData::SetABInitVersion(); }, "ABInitVersion", PrefType::String, "1.0.6"},
        {[] { GameData::CountInterstitialWatched(); }, "WatchInterTimes", PrefType::Int, "1"},
        {[] { GameData::CountRewardedWatched(); }, "WatchVideoTimes", PrefType::Int, "1"},
        {[] { GameData::CountRewardedClicked(); }, "ClickVideoTimes", PrefType::Int, "1"},
        {[] { GameData::SetLevelIndex(1); }, "LevelIndex", PrefType::Int, "1"},
    };
    for (const Case& c : cases) {
        // Every case starts from an empty store, so counters begin at 0 and the single-row check
        // below catches a setter that writes a second key.
        ASSERT_TRUE(store().DeleteAll());
        c.set();
        // The row is read after a reopen, so a value that was held only in memory would fail here.
        ReopenStore();
        const auto entries = store().Entries();
        // Has to be an ASSERT, because the next lines index the first entry.
        ASSERT_EQ(entries.size(), 1u) << c.key;
        EXPECT_EQ(entries[0].key, c.key);
        EXPECT_EQ(entries[0].type, c.type) << c.key;
        EXPECT_EQ(c.type == PrefType::Int ? std::to_string(entries[0].i) : entries[0].s, c.value) << c.key;
    }
}

// The flags do not follow the C++ rule that any non-zero number is true: a stored 2 or -1 reads as
// false.
TEST_F(GameDataTest, FlagsAreTrueOnlyWhenOne) {
    struct Case {
        const char* key;
        std::function<bool()> read;
    };
    const std::vector<Case> cases = {{"Vibrate", GameData::GetVibrate},
                                     {"GDPR_ADS", GameData::GetGDPR_ADS},
                                     {"GDPR_ANALYTICS", GameData::GetGDPR_Analytics},
                                     {"GDPR_Verify", GameData::GetGDPR_Verify},
                                     {"LoginAwardGET", GameData::GetLoginAwardGet},
                                     {"ABTest", GameData::GetUserABTest}};
    for (const Case& c : cases) {
        // Vibrate and the two consent flags default to true when absent, so the stored 0 also
        // proves that the row is read and not the default.
        for (int stored : {2, -1, 0}) {
            PlayerPrefs::SetInt(c.key, stored);
            EXPECT_FALSE(c.read()) << c.key << " = " << stored;
        }
        PlayerPrefs::SetInt(c.key, 1);
        EXPECT_TRUE(c.read()) << c.key;
    }
}

// The third argument chooses between setting and adding: 100 is set, 50 is added to give 150, and
// -180 is added to give -30. The optional position is passed on to the listeners unchanged.
TEST_F(GameDataTest, CoinChangesNotifyListenersWithTheNewTotal) {
    std::vector<std::pair<int, std::optional<engine::Vector3>>> heard;
    auto id = GameData::OnCoinUpdate().Connect([&](int total, std::optional<engine::Vector3> from) {
        heard.emplace_back(total, from);
        EXPECT_EQ(GameData::GetCoin(), total) << "listeners run after the value is stored";
    });
    GameData::SetCoin(100, std::nullopt, false);
    GameData::SetCoin(50, std::nullopt, true);
    GameData::SetCoin(-180, engine::Vector3{1, 2, 0}, true);
    GameData::OnCoinUpdate().Disconnect(id);
    // This change comes after the disconnect, so it must reach the store but not the list, which
    // stays at three entries.
    GameData::SetCoin(7, std::nullopt, false);

    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0].first, 100);
    EXPECT_EQ(heard[1].first, 150);
    EXPECT_FALSE(heard[1].second.has_value());
    EXPECT_EQ(heard[2].first, -30) << "spending below zero is the caller's check";
    EXPECT_EQ(heard[2].second, (engine::Vector3{1, 2, 0}));
    EXPECT_EQ(GameData::GetCoin(), 7);
}

// The trace carries the running total and not the step: 20 is set, 20 + 80 gives 100, and 100 - 30
// gives 70.
TEST_F(GameDataTest, EveryCoinChangeIsTracedWithTheNewTotal) {
    GameData::SetCoin(20, std::nullopt, false);
    GameData::SetCoin(80, engine::Vector3{0, 0, 0}, true);
    GameData::SetCoin(-30, std::nullopt, true);
    GameData::SetDiamond(5, std::nullopt, true);

    std::vector<int> totals;
    for (const engine::Json& e : harness->TraceEvents("coins")) totals.push_back(e.at("total").get<int>());
    EXPECT_EQ(totals, (std::vector<int>{20, 100, 70})) << "diamonds are not coins";
}

// With its default arguments SetDiamond adds, so 4 and then 6 end at 10. The coin listener is
// connected only to prove that it stays silent.
TEST_F(GameDataTest, DiamondsHaveTheirOwnKeyAndEvent) {
    int coinEvents = 0;
    int lastDiamonds = 0;
    auto c = GameData::OnCoinUpdate().Connect([&](int, std::optional<engine::Vector3>) { ++coinEvents; });
    auto d = GameData::OnDiamondUpdate().Connect(
        [&](int total, std::optional<engine::Vector3>) { lastDiamonds = total; });
    GameData::SetDiamond(4);
    GameData::SetDiamond(6);
    GameData::OnCoinUpdate().Disconnect(c);
    GameData::OnDiamondUpdate().Disconnect(d);
    EXPECT_EQ(lastDiamonds, 10);
    EXPECT_EQ(coinEvents, 0);
    EXPECT_EQ(GameData::GetCoin(), 0);
}

// The level index counts from 0, so index 9 is the tenth level and sends level_achieved_10. With
// 30 levels in the catalogue the last index is 29; index 28 is one short and sends nothing.
TEST_F(GameDataTest, LevelIndexOnlyRisesAndSendsEachMilestoneOnce) {
    game_testing::WriteCatalogue(assets, "Level Setting_Lumio", {12, 18});  // 30 levels
    GameData::SetLevelIndex(5);
    // A lower index is ignored, so replaying an earlier level cannot take progress away.
    GameData::SetLevelIndex(3);
    EXPECT_EQ(GameData::GetLevelIndex(), 5);
    EXPECT_TRUE(TakeMilestones().empty());

    GameData::SetLevelIndex(8);
    EXPECT_TRUE(TakeMilestones().empty()) << "reached 9";
    GameData::SetLevelIndex(9);
    EXPECT_EQ(TakeMilestones(), std::vector<std::string>{"level_achieved_10"});
    GameData::SetLevelIndex(19);
    EXPECT_EQ(TakeMilestones(), std::vector<std::string>{"level_achieved_20"});
    GameData::SetLevelIndex(28);
    EXPECT_TRUE(TakeMilestones().empty());
    GameData::SetLevelIndex(29);
    EXPECT_EQ(TakeMilestones(), std::vector<std::string>{"completed_all_levels"});
    // The index still meets all three conditions here, so only the record of what was already sent
    // can keep the list empty.
    GameData::Track_Level_Achieved();
    EXPECT_TRUE(TakeMilestones().empty());

    // Each milestone leaves a row under its own name with the integer 1. The row for 50 must be
    // absent, as a flag written too early would look like a milestone already sent.
    for (const char* flag : {"level_achieved_10", "level_achieved_20", "completed_all_levels"}) {
        auto e = Stored(flag);
        ASSERT_TRUE(e) << flag;
        EXPECT_EQ(e->type, PrefType::Int);
        EXPECT_EQ(e->i, 1);
    }
    EXPECT_FALSE(Stored("level_achieved_50"));
}

// Index 120 is level 121, past every threshold up to 100 and past the end of a five-level
// catalogue. One call sends them all, in rising order and with the completion last.
TEST_F(GameDataTest, ABigJumpSendsEveryMilestoneItPasses) {
    game_testing::WriteCatalogue(assets, "Level Setting_Lumio", {5});
    GameData::SetLevelIndex(120);
    EXPECT_EQ(TakeMilestones(),
              (std::vector<std::string>{"level_achieved_10", "level_achieved_20", "level_achieved_50",
                                        "level_achieved_100", "completed_all_levels"}));
}

// Index 1 lies beyond the end of an empty catalogue, yet it must not be taken for the completion
// of all levels.
TEST_F(GameDataTest, WithoutACatalogueNoLevelCountsAsTheLast) {
    GameData::SetLevelIndex(1);
    EXPECT_TRUE(TakeMilestones().empty());
}

// A login day is a change of calendar date, not a span of 24 hours. The inner blocks end one fixed
// clock before the next is installed.
TEST_F(GameDataTest, LoginCountsCalendarDays) {
    {
        auto now = At({2024, 1, 31}, 9);
        // Raised beforehand so that the test can see SetLogin clear it on a new day and leave it
        // alone on the same day.
        GameData::SetLoginAwardGet(true);
        GameData::SetLogin();
    }
    EXPECT_EQ(GameData::GetLoginDays(), 1);
    EXPECT_FALSE(GameData::GetLoginAwardGet());
    EXPECT_EQ(Stored("LoginDate")->s, "2024-1-31");
    EXPECT_EQ(Stored("FirstLoginDate")->s, "2024-1-31");

    {
        // Fourteen hours later but still the same date, so neither the count nor the award flag
        // may change.
        auto now = At({2024, 1, 31}, 23);
        GameData::SetLoginAwardGet(true);
        GameData::SetLogin();
    }
    EXPECT_EQ(GameData::GetLoginDays(), 1) << "same day";
    EXPECT_TRUE(GameData::GetLoginAwardGet());

    {
        // Only one hour after the previous login, but past midnight, so it counts as day two.
        auto now = At({2024, 2, 1}, 0);
        GameData::SetLogin();
    }
    EXPECT_EQ(GameData::GetLoginDays(), 2);
    EXPECT_FALSE(GameData::GetLoginAwardGet());
    EXPECT_EQ(Stored("LoginDate")->s, "2024-2-1") << "no leading zeros";
    EXPECT_EQ(Stored("FirstLoginDate")->s, "2024-1-31") << "written once";
    EXPECT_EQ((GameData::GetLoginDate()), (Date{2024, 2, 1}));
}

// The stored date is later than the clock's. A test for a different date would count this as a new
// day; the date has to be later than the stored one. Both the count and the stored date stay as
// they were.
TEST_F(GameDataTest, AClockSetBackIsNotANewLoginDay) {
    PlayerPrefs::SetString("LoginDate", "2024-3-1");
    PlayerPrefs::SetInt("LoginDays", 4);
    auto now = At({2024, 2, 15});
    GameData::SetLogin();
    EXPECT_EQ(GameData::GetLoginDays(), 4);
    EXPECT_EQ(Stored("LoginDate")->s, "2024-3-1");
}

// The unreadable text falls back to 1970-1-1, which is earlier than today, so the login counts as
// a new day and puts a readable date in the row.
TEST_F(GameDataTest, AnUnreadableLoginDateCountsAsLongAgo) {
    PlayerPrefs::SetString("LoginDate", "yesterday");
    auto now = At({2024, 5, 6});
    EXPECT_EQ(GameData::GetLoginDate(), (Date{1970, 1, 1}));
    GameData::SetLogin();
    EXPECT_EQ(GameData::GetLoginDays(), 1);
    EXPECT_EQ(Stored("LoginDate")->s, "2024-5-6");
    // At least one and not exactly one, because the date is read more than once in this test.
    EXPECT_GE(log.Count(engine::LogType::Warning, "LoginDate"), 1);
}

// Days are counted as the difference from the first login date, across the month's end: 30 January
// plus 3 is 2 February, plus 7 is 6 February and plus 14 is 13 February. The days next to them
// send nothing, and neither does a second call on 2 February.
TEST_F(GameDataTest, RetentionMilestonesOnDaysThreeSevenAndFourteen) {
    struct Case {
        Date today;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {{2024, 2, 1}, {}},  {{2024, 2, 2}, {"d3_retained"}}, {{2024, 2, 2}, {}},
        {{2024, 2, 5}, {}},  {{2024, 2, 6}, {"d7_retained"}}, {{2024, 2, 13}, {"d14_retained"}},
        {{2024, 2, 14}, {}},
    };
    PlayerPrefs::SetString("FirstLoginDate", "2024-1-30");
    for (const Case& c : cases) {
        // The late hour guards against rounding up: 1 February at 23:00 is almost three full days
        // after the start of 30 January, but only two dates later.
        auto now = At(c.today, 23);
        GameData::TrackRetentionDay();
        EXPECT_EQ(TakeMilestones(), c.expected) << GameClock::DateText(c.today);
    }
}

// Each counter has its own key and its own pair of thresholds, and a milestone is due at the call
// that reaches the threshold exactly.
TEST_F(GameDataTest, AdvertCountersSendTheirTwoMilestonesOnce) {
    struct Case {
        std::function<void()> count;
        const char* counter;
        int first;
        const char* firstName;
        int second;
        const char* secondName;
    };
    const std::vector<Case> cases = {
        {GameData::CountInterstitialWatched, "WatchInterTimes", 10, "watch_inter_10", 25, "watch_inter_25"},
        {GameData::CountRewardedWatched, "WatchVideoTimes", 5, "watch_rewarded_5", 15, "watch_rewarded_15"},
        {GameData::CountRewardedClicked, "ClickVideoTimes", 5, "click_reward_5", 15, "click_reward_15"},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<int, std::string>> seen;
        // Runs three calls past the second threshold to show that nothing is sent again. For
        // interstitials that is 28 calls, with names expected at calls 10 and 25 only.
        for (int i = 1; i <= c.second + 3; ++i) {
            c.count();
            // The call number is stored beside the name, so a milestone sent one call early or
            // late fails as clearly as a missing one.
            for (const std::string& m : TakeMilestones()) seen.emplace_back(i, m);
        }
        EXPECT_EQ(seen, (std::vector<std::pair<int, std::string>>{{c.first, c.firstName},
                                                                  {c.second, c.secondName}}))
            << c.counter;
        EXPECT_EQ(Stored(c.counter)->i, c.second + 3);
    }
}

// The cases pin the order of the decision. A forced mode wins over everything, then a player
// outside the test gets the default, then signs of an earlier installation give Mode_OldUser, and
// only then does the device id split the rest.
TEST_F(GameDataTest, ABModeByForceTestAndDevice) {
    struct Case {
        const char* what;
        std::optional<GameModeType> forced;
        bool inTest;
        std::optional<std::string> storedVersion;
        int trackingInstalled;
        std::string deviceId;
        GameModeType expected;
        std::string version;
    };
    // The split takes the hex number modulo 3: 5 leaves 2 for Mode_C, 4 leaves 1 for Mode_B, and
    // f, which is 15, leaves 0 for the default. The long id shows that its leading digits do not
    // count: taken whole it would leave 1, yet Mode_C is expected. In the last case the stored
    // 1.0.6 outweighs the installed tracking flag, and b, which is 11, leaves 2.
    const std::vector<Case> cases = {
        {"forced", GameModeType::Mode_B, true, {}, 1, "000000", GameModeType::Mode_B, "1061"},
        {"not in the test", {}, false, {}, 0, "000005", GameModeType::Mode_Default, "1060"},
        {"installed before the test", {}, true, {}, 1, "000005", GameModeType::Mode_OldUser, "1063"},
        {"older feature version", {}, true, "1.0.5", 0, "000005", GameModeType::Mode_OldUser, "1063"},
        {"new device, hex 5", {}, true, {}, 0, "a1b2c3d4000005", GameModeType::Mode_C, "1062"},
        {"new device, hex 4", {}, true, {}, 0, "000004", GameModeType::Mode_B, "1061"},
        {"new device, hex f", {}, true, {}, 0, "00000F", GameModeType::Mode_Default, "1060"},
        {"version stored at first run", {}, true, "1.0.6", 1, "00000b", GameModeType::Mode_C, "1062"},
    };
    for (const Case& c : cases) {
        // A version row left by the previous case would change which branch the next one takes.
        ASSERT_TRUE(store().DeleteAll());
        GameData::SetUserABTest(c.inTest);
        // Without a version the key stays absent, which is how a first run looks.
        if (c.storedVersion) PlayerPrefs::SetString("ABInitVersion", *c.storedVersion);
        PlayerPrefs::SetInt("_KRV_INSTALL", c.trackingInstalled);
        shell->answers.deviceUid = c.deviceId;
        // Cleared before the call, so the count of exactly one below belongs to this case alone.
        log.Clear();
        GameData::InitABType(c.forced);
        EXPECT_EQ(GameData::ABGameType(), c.expected) << c.what;
        EXPECT_EQ(GameData::Version_ABTest(), c.version) << c.what;
        EXPECT_EQ(log.Count(engine::LogType::Log, "##########AB Test version ========IsOpen: " +
                                                      std::string(c.inTest ? "True" : "False") +
                                                      "===Version: " + c.version),
                  1)
            << c.what;
    }
}

TEST_F(GameDataTest, DeviceSplitLogsItsDivisorAndSurvivesABadId) {
    GameData::SetUserABTest(true);
    shell->answers.deviceUid = "000005";
    GameData::InitABType();
    const auto lines = log.Messages(engine::LogType::Log);
    // Whole lines are compared, because a search for the text 3 would also match longer messages.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "3"), 1) << "the divisor, on a line of its own";

    // Starts from a mode other than the default, so the check below proves that a bad id sets
    // Mode_Default and does not just leave the old mode in place.
    GameData::SetTestModeABType(GameModeType::Mode_B);
    shell->answers.deviceUid = "not-hex";
    GameData::InitABType();
    EXPECT_EQ(GameData::ABGameType(), GameModeType::Mode_Default);
    EXPECT_EQ(log.Count(engine::LogType::Error, "device id"), 1);
}

// The version text follows the mode that was set, while DEFAULT_AB_VERSION stays at 1060.
TEST_F(GameDataTest, TestModeSetsTheModeWithoutStoring) {
    GameData::SetTestModeABType(GameModeType::Mode_C);
    EXPECT_EQ(GameData::ABGameType(), GameModeType::Mode_C);
    EXPECT_EQ(GameData::Version_ABTest(), "1062");
    EXPECT_EQ(GameData::DEFAULT_AB_VERSION(), 1060);
    EXPECT_TRUE(store().Entries().empty());
}

TEST_F(GameDataTest, ABVersionStoredOnlyCountsWhenNotEmpty) {
    PlayerPrefs::SetString("ABInitVersion", "");
    EXPECT_FALSE(GameData::HadSetABVersionBefore());
    // Called without an argument it stores 1.0.6, as the setter table above shows.
    GameData::SetABInitVersion();
    EXPECT_TRUE(GameData::HadSetABVersionBefore());
}

// The command line's --dump-prefs shows what a run of these services stored, with the stored types.
TEST_F(GameDataTest, DumpPrefsShowsTheStoredKeysWithTheirTypes) {
    {
        auto now = At({2024, 6, 7});
        GameData::SetLogin();
    }
    GameData::SetCoin(150, std::nullopt, false);
    GameData::SetLevelClearTimes(false);
    GameData::SetPlayerName("Ann");
    // Lets go of the store before a second process opens the same folder.
    harness.reset();

    // The quotes keep a folder path with spaces together as one shell argument.
    const std::string command =
        std::string(RV_BINARY) + " --data-dir '" + data.path().string() + "' --dump-prefs";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buf[4096];
    // The output is read to its end before the pipe is closed; a child that is still writing could
    // otherwise fail on the closed pipe.
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
    // pclose returns the wait status, so 0 means a normal exit with code 0.
    ASSERT_EQ(::pclose(pipe), 0) << out;

    engine::Json dump;
    std::string error;
    ASSERT_TRUE(engine::JsonUtil::Parse(out, dump, error)) << error << "\n" << out;
    // An ASSERT in a lambda leaves only the lambda, so one missing key does not stop the checks of
    // the others.
    auto expect = [&](const char* key, const char* type, const engine::Json& value) {
        ASSERT_TRUE(dump.contains(key)) << key;
        EXPECT_EQ(dump[key]["type"], type) << key;
        EXPECT_EQ(dump[key]["value"], value) << key;
    };
    expect("Coin", "int", 150);
    expect("通关次数", "int", 1);
    expect("PlayerName", "string", "Ann");
    expect("LoginDate", "string", "2024-6-7");
    expect("FirstLoginDate", "string", "2024-6-7");
    expect("LoginDays", "int", 1);
    expect("LoginAwardGET", "int", 0);
}

// Writes rows the way a tool or an older build might have left them, then starts a new run on them.
void StoreRows(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    // The message is copied because SQLite owns the text and it does not outlive the connection
    // closed on the next line.
    const std::string message = sqlite3_errmsg(db);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// A row that cannot serve as its key's type is moved to a backup key and the getter answers its
// default, so a later write cannot destroy what was there.
TEST_F(GameDataTest, ScalarOfTheWrongTypeOrRangeIsKeptAsideNotOverwritten) {
    struct Case {
        const char* what;
        const char* key;
        const char* row;  // type and value columns
        std::function<std::string()> read;
        std::string readAs;
        PrefType keptType;
    };
    auto n = [](auto f) { return [f] { return std::to_string(f()); }; };
    // In the type column 0 is an integer, 1 a float and 2 a string. A row typed 0 that holds text
    // is kept as a string, by what it contains. Both 2^40 and -3000000000 are valid 64-bit
    // integers but lie outside the 32-bit range of the getters.
    const Case cases[] = {
        {"Coin as text", "Coin", "2, 'lots'", n(GameData::GetCoin), "0", PrefType::String},
        {"Coin as 2^40", "Coin", "0, 1099511627776", n(GameData::GetCoin), "0", PrefType::Int},
        {"Coin as a float", "Coin", "1, 2.5", n(GameData::GetCoin), "0", PrefType::Float},
        {"Coin typed int, holding text", "Coin", "0, 'lots'", n(GameData::GetCoin), "0", PrefType::String},
        {"LevelIndex below int", "LevelIndex", "0, -3000000000", n(GameData::GetLevelIndex), "0", PrefType::Int},
        {"Vibrate as text", "Vibrate", "2, 'on'", n(GameData::GetVibrate), "1", PrefType::String},
        {"PlayerName as a number", "PlayerName", "0, 7", GameData::GetPlayerName, "Player", PrefType::Int},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Detaches the store so that the file can be changed from outside; OpenStore below then
        // meets the rows as a new run would.
        harness->engine().SetPrefs(nullptr);
        StoreRows(data.path() / "prefs.db", std::string("DELETE FROM prefs; INSERT INTO prefs VALUES('") + c.key +
                                                "', " + c.row + ");");
        OpenStore();
        // Taken from the raw row before any getter touches it, to be compared with the backup
        // field by field.
        const auto before = Stored(c.key);
        ASSERT_TRUE(before.has_value());

        // Hides the fixture's log, so the total of one entry below covers this case's reads and
        // nothing earlier.
        testing_support::LogCapture log;
        EXPECT_EQ(c.read(), c.readAs);
        const std::string backup = std::string(c.key) + "_Backup";
        const auto kept = Stored(backup);
        ASSERT_TRUE(kept.has_value()) << "the bad value is lost";
        EXPECT_EQ(kept->type, c.keptType);
        EXPECT_EQ(kept->i, before->i);
        EXPECT_EQ(kept->f, before->f);
        EXPECT_EQ(kept->s, before->s);
        EXPECT_FALSE(Stored(c.key).has_value());
        EXPECT_EQ(log.Count(engine::LogType::Error, "kept under " + backup), 1);
        // The bad row is gone by now, so the second read finds an absent key and must give the
        // default without another message.
        EXPECT_EQ(c.read(), c.readAs);
        EXPECT_EQ(log.entries().size(), 1u) << "told once";

        // A move made only in memory would be lost here.
        ReopenStore();
        EXPECT_TRUE(Stored(backup).has_value());
    }

    // Spending after the bad value was kept aside writes the new balance and leaves the kept value alone;
    // a second bad value goes to the next backup key.
    GameData::SetCoin(20, std::nullopt, true);
    EXPECT_EQ(GameData::GetCoin(), 20);
    harness->engine().SetPrefs(nullptr);
    StoreRows(data.path() / "prefs.db",
              "DELETE FROM prefs; INSERT INTO prefs VALUES('Coin', 0, 1099511627776), ('Coin_Backup', 2, 'old');");
    OpenStore();
    // Adding reads the old balance first: 2^40 is moved aside and counts as 0, so the sum is 20.
    // Coin_Backup already holds a value that must survive, hence the numbered key.
    GameData::SetCoin(20, std::nullopt, true);
    EXPECT_EQ(GameData::GetCoin(), 20);
    ASSERT_TRUE(Stored("Coin_Backup_2").has_value());
    EXPECT_EQ(Stored("Coin_Backup_2")->i, 1099511627776);
    EXPECT_EQ(Stored("Coin_Backup")->s, "old");
}

// A store the player cannot write (a read-only file in a read-only folder) can still be dumped, unchanged.
TEST_F(GameDataTest, DumpPrefsReadsAReadOnlyStore) {
    GameData::SetCoin(150, std::nullopt, false);
    harness.reset();
    const std::filesystem::path folder = data.path();
    // Climbs from the data folder towards the temporary directory and stops before it. The root is
    // its own parent, which ends the loop when the temporary directory is not on the way.
    for (std::filesystem::path p = folder; p != p.parent_path() && p != std::filesystem::temp_directory_path();
         p = p.parent_path()) {
        chmod(p.c_str(), 0755);  // a user without rights reaches the folder
    }
    chmod((folder / "prefs.db").c_str(), 0444);
    // Without write permission on the folder an ordinary user cannot create files in it, so SQLite
    // gets no journal or lock file beside the database.
    chmod(folder.c_str(), 0555);
    // The names are listed before and after the run to show that the dump leaves no new file
    // behind.
    std::vector<std::string> before;
    for (const auto& item : std::filesystem::directory_iterator(folder)) before.push_back(item.path().string());

    // Permission bits do not hold the super-user back: the dump then runs as nobody.
    std::string command = std::string(RV_BINARY) + " --data-dir '" + folder.string() + "' --dump-prefs";
    if (geteuid() == 0) command = "setpriv --reuid=65534 --regid=65534 --clear-groups " + command;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buf[4096];
    for (std::size_t got; (got = std::fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, got);
    const int status = ::pclose(pipe);
    // Write permission comes back before the remaining checks, because the files cannot be deleted
    // from a read-only folder and a failed ASSERT would leave the test early.
    chmod(folder.c_str(), 0755);
    EXPECT_EQ(status, 0) << out;

    engine::Json dump;
    std::string error;
    ASSERT_TRUE(engine::JsonUtil::Parse(out, dump, error)) << error << "\n" << out;
    // Compares the whole object, so an extra field beside type and value would fail too.
    EXPECT_EQ(dump["Coin"], (engine::Json{{"type", "int"}, {"value", 150}}));
    std::vector<std::string> after;
    for (const auto& item : std::filesystem::directory_iterator(folder)) after.push_back(item.path().string());
    EXPECT_EQ(after, before);
}

}  // namespace
}  // namespace rv
