// Text forms and numbers of tracking events: parameter texts, JSON and URI escaping, stopwatches,
// level numbers, configuration versions and advert events.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>

#include "game/tracking/TrackingFixture.h"
#include "level/LevelSetting.h"
#include "telemetry/KRVBrokenNetworkLog.h"
#include "telemetry/KorvathText.h"
#include "telemetry/TimeRecord.h"
#include "telemetry/TrackValue.h"

namespace tracking_testing {
namespace {

using rv::GameState;
using rv::KorvathHelper;
using rv::KorvathText;
using rv::TrackValue;

TEST(TrackValueTest, NumbersAreSentAsTheirDecimalText) {
    struct Case {
        TrackValue value;
        const char* text;
    };
    const Case cases[] = {
        {3, "3"},
        {-7, "-7"},
        {0, "0"},
        {1234567890123LL, "1234567890123"},
        {std::numeric_limits<long long>::min(), "-9223372036854775808"},
        {2.5, "2.5"},
        {3.0, "3"},
        {0.1, "0.1"},
        {-0.25, "-0.25"},
        {1.0 / 3.0, "0.3333333333333333"},
        {12345.678, "12345.678"},
        {45.5, "45.5"},
        {1e20, "100000000000000000000"},
        {1e21, "1e+21"},
        {0.000001, "0.000001"},
        {1e-7, "1e-07"},
        {"skin_01", "skin_01"},
        {std::string("中文"), "中文"},
        {"", ""},
        {static_cast<const char*>(nullptr), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.value.text(), c.text);
}

TEST(KorvathTextTest, JsonStringsAreEscapedAndReadBack) {
    struct Case {
        std::string text;
        const char* json;
    };
    const Case cases[] = {
        {"plain", "\"plain\""},
        {"a\"b\\c", "\"a\\\"b\\\\c\""},
        {"line\nnext\ttab\r\b\f", "\"line\\nnext\\ttab\\r\\b\\f\""},
        {std::string("\x01\x1f", 2), "\"\\u0001\\u001f\""},
        {"中文/ü", "\"中文/ü\""},
        {"a+b++c", "\"a+b++c\""},
        {"x+++y", "\"x++\\u002by\""},
        {"++++++", "\"++\\u002b++\\u002b\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string json = KorvathText::JsonString(c.text);
        EXPECT_EQ(json, c.json);
        EXPECT_EQ(json.find("+++"), std::string::npos);
        // Parsing the result proves that the escapes change only the written form: the reader gets
        // the original text back, control characters and pluses included.
        engine::Json back;
        std::string error;
        ASSERT_TRUE(engine::JsonUtil::Parse(json, back, error)) << error;
        EXPECT_EQ(back.get<std::string>(), c.text);
    }
}

// Replacement goes byte by byte: the three bytes of an encoded surrogate give three U+FFFD, and a
// lead byte without its continuation gives one. The valid four-byte character passes through
// unescaped.
TEST(KorvathTextTest, BytesThatAreNotUtf8BecomeTheReplacementCharacter) {
    // The literals are split because a hex escape takes in every hex digit that follows: "\xffb"
    // would be read as one escape that includes the b.
    const char* cases[][2] = {{"a\xff"
                               "b",
                               "\"a\xEF\xBF\xBD"
                               "b\""},
                              {"\xC3", "\"\xEF\xBF\xBD\""},
                              {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},  // a surrogate
                              {"\xF0\x9F\x98\x80", "\"\xF0\x9F\x98\x80\""}};
    for (const auto& c : cases) {
        const std::string json = KorvathText::JsonString(c[0]);
        EXPECT_EQ(json, c[1]);
        engine::Json back;
        std::string error;
        EXPECT_TRUE(engine::JsonUtil::Parse(json, back, error)) << error;
    }
}

// Letters, digits and "-", "_", ".", "~" stay as they are; other characters are escaped per UTF-8
// byte with upper-case hex digits, so one Chinese character becomes three escapes. A space becomes
// %20 rather than a plus, and a real plus becomes %2B.
TEST(KorvathTextTest, QueryValuesAreUriEscaped) {
    const char* cases[][2] = {{"Pixel 7 Pro", "Pixel%207%20Pro"},
                              {"a&b=c?d#e/f", "a%26b%3Dc%3Fd%23e%2Ff"},
                              {"A-z_0.9~", "A-z_0.9~"},
                              {"中", "%E4%B8%AD"},
                              {"100%+", "100%25%2B"},
                              {"", ""}};
    for (const auto& c : cases) EXPECT_EQ(KorvathText::UriEscape(c[0]), c[1]) << c[0];
}

// The system's own zone when no test fixes one.
TEST(GameClockZoneTest, TheUtcOffsetAndZoneNameComeFromTheSystem) {
    const char* old = std::getenv("TZ");
    // The value is copied before the first setenv, which may invalidate the pointer getenv
    // returned. Afterwards the pointer serves only to tell an unset variable from an empty one.
    const std::string saved = old ? old : "";
    struct Case {
        const char* tz;
        std::chrono::seconds offset;
        const char* name;
    };
    // POSIX zone texts count the hours to add to local time to reach UTC, so their sign is the
    // reverse of the offset: "XYZ-05:30" lies 5 h 30 min ahead of UTC, "ABC+03" three hours
    // behind.
    const Case cases[] = {{"XYZ-05:30", 5h + 30min, "XYZ"}, {"ABC+03", -3h, "ABC"}, {"UTC0", 0s, "UTC"}};
    for (const Case& c : cases) {
        setenv("TZ", c.tz, 1);
        // tzset makes the C library read the changed TZ; setenv alone does not promise that.
        tzset();
        EXPECT_EQ(rv::GameClock::UtcOffset(), c.offset) << c.tz;
        EXPECT_EQ(rv::GameClock::TimeZoneStandardName(), c.name);
        {
            // The fixed zone hides the system's for offset and name alike, and only inside this
            // block; the check after it sees the system's offset again.
            rv::GameClock::ScopedTimeZone fixed(2h, "FIX");
            EXPECT_EQ(rv::GameClock::UtcOffset(), 2h);
            EXPECT_EQ(rv::GameClock::TimeZoneStandardName(), "FIX");
        }
        EXPECT_EQ(rv::GameClock::UtcOffset(), c.offset);
    }
    // TZ belongs to the whole process, so it is put back for later tests. The checks above are
    // EXPECTs because a failing ASSERT would return before this point.
    if (old) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

class TrackingValuesTest : public TrackingFixture {};

// GetTime runs since the last start, while GetRecordTime holds the sum of recorded stretches.
// RecordTime adds the running stretch and starts a new one: 5 + 2.5 = 7.5. StartRecord starts anew
// without adding, so the 4 s before it are lost and the sum stays 7.5.
TEST_F(TrackingValuesTest, TimeRecordMeasuresAndSums) {
    rv::TimeRecord record;
    EXPECT_EQ(record.GetTime(), 0.0);
    Advance(5);
    EXPECT_DOUBLE_EQ(record.GetTime(), 5.0);
    record.RecordTime();
    EXPECT_DOUBLE_EQ(record.GetRecordTime(), 5.0);
    EXPECT_EQ(record.GetTime(), 0.0);
    Advance(2.5);
    record.RecordTime();
    EXPECT_DOUBLE_EQ(record.GetRecordTime(), 7.5);
    Advance(4);
    record.StartRecord();
    Advance(1);
    EXPECT_DOUBLE_EQ(record.GetTime(), 1.0);
    EXPECT_DOUBLE_EQ(record.GetRecordTime(), 7.5);
    record.ResetRecordTime();
    EXPECT_EQ(record.GetRecordTime(), 0.0);
}

// An event carries either the number of the stored level, 3 + 1001 = 1004, or that of the level
// being played. The played level counts earlier rounds: index 2, plus two clears of the 3 + 2 = 5
// catalogue levels, plus 1001, gives 1013.
TEST_F(TrackingValuesTest, LevelNumbersFollowTheActionAndTheGameState) {
    game_testing::WriteCatalogue(assets, "Level Setting_Lumio", {3, 2});
    rv::GameData::SetLevelIndex(3);
    const auto level = rv::LevelSetting::Instance()->GetLevelByIndex(2);
    struct Case {
        const char* action;
        GameState game;
        GameState ads;
        bool playing;
        int number;
    };
    constexpr auto In = GameState::InTheGame;
    constexpr auto Out = GameState::OutTheGame;
    // The two advert actions go by the advert state and ignore the game state. "$login",
    // "background" and "$session" take the stored level even during play. The other actions go by
    // the game state. With no current level, the stored number is used in any state.
    const Case cases[] = {
        {"interstitial", In, Out, true, 1004},  {"interstitial", In, In, true, 1008},
        {"rewardedVideo", Out, In, true, 1008}, {"rewardedVideo", In, In, false, 1004},
        {"$login", In, In, true, 1004},         {"background", In, In, true, 1004},
        {"$session", In, In, true, 1004},       {"getItem", Out, In, true, 1004},
        {"getItem", In, Out, true, 1008},       {"getItem", In, In, false, 1004},
        {"levelStart", In, Out, true, 1008},
    };
    rv::GameManager::CurrentLevelClearTimes = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        c.ads == In ? KorvathHelper::LevelOpen() : KorvathHelper::LevelClose();
        // This keeps a snapshot of the game state as the advert state. It must stand between the
        // two switches: after the second one, both states would be equal and the mixed cases would
        // test nothing.
        KorvathHelper::SetAdsGameState();
        c.game == In ? KorvathHelper::LevelOpen() : KorvathHelper::LevelClose();
        EXPECT_EQ(KorvathHelper::CurrentGameState(), c.game);
        EXPECT_EQ(KorvathHelper::AdsGameState(), c.ads);
        rv::GameManager::CurrentLevel = c.playing ? level : nullptr;
        // In the table, 1008 only marks "the level being played"; the real number is worked out
        // here and comes to 1013.
        const int expected = c.number == 1008 ? 2 + 5 * 2 + 1001 : c.number;
        EXPECT_EQ(KorvathHelper::KorvathHelperLevel(c.action), expected);
    }
}

TEST_F(TrackingValuesTest, ExtremeStoredValuesGiveNumbersWithinRange) {
    game_testing::WriteCatalogue(assets, "Level Setting_Lumio", {3, 2});
    constexpr int kTop = std::numeric_limits<int>::max();
    struct Case {
        int storedLevel;
        int number;
    };
    // kTop - 1001 is the largest level whose number still fits, as adding 1001 gives exactly kTop.
    // From one higher on, the sum would overflow, and the number stays at kTop instead.
    const Case cases[] = {{0, 1001}, {kTop - 1001, kTop}, {kTop - 1000, kTop}, {kTop, kTop}};
    // Outside the game "getItem" takes the stored level, which is the value under test.
    KorvathHelper::LevelClose();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storedLevel);
        rv::GameData::SetLevelIndex(c.storedLevel);
        EXPECT_EQ(KorvathHelper::KorvathHelperLevel("getItem"), c.number);
    }
    rv::GameData::SetLevelIndex(0);

    // A session index already at the top must stay there when the app start is counted, not wrap
    // to a negative number.
    engine::PlayerPrefs::SetInt(KorvathHelper::kSessionIndexKey, kTop);
    Init();
    KorvathHelper::TriggerAppStartEvent();
    EXPECT_EQ(engine::PlayerPrefs::GetInt(KorvathHelper::kSessionIndexKey), kTop);
    Deliver();
}

// Being in the test decides, not the stored type: Mode_C gives 1062 only while the user is in the
// test, and leaving it brings back 1060 although the type was not changed.
TEST_F(TrackingValuesTest, ConfVersionIsTheAbVersionForUsersInTheTest) {
    EXPECT_EQ(KorvathHelper::GetConfVersion(), "1060");
    rv::GameData::SetUserABTest(true);
    rv::GameData::InitABType(rv::GameModeType::Mode_C);
    EXPECT_EQ(KorvathHelper::GetConfVersion(), "1062");
    Init();
    KorvathHelper::Track("cheat");
    EXPECT_EQ(BatchEvents(KorvathHelper::PendingBatch())[0]["$conf_version"], "1062");
    rv::GameData::SetUserABTest(false);
    EXPECT_EQ(KorvathHelper::GetConfVersion(), "1060");
    EXPECT_TRUE(KorvathHelper::IsKorvathEnabled());
}

// With a network the event joins the pending batch; without one it goes to the broken-network
// store. Both numbers are sent as text, and no failure gives an empty v3. "$network_type" depends
// on wifi alone, so the offline case also reads "4G", while v4 tells it apart as "NotReachable".
TEST_F(TrackingValuesTest, AdvertEventsNameTheFailureAndTheNetwork) {
    struct Case {
        bool network;
        bool wifi;
        rv::ADS_FAILED failed;
        const char* failedText;
        const char* networkText;
    };
    const Case cases[] = {
        {true, true, rv::ADS_FAILED::None, "", "ReachableViaLocalAreaNetwork"},
        {true, false, rv::ADS_FAILED::NotReady, "NotReady", "ReachableViaCarrierDataNetwork"},
        {true, true, rv::ADS_FAILED::UserCancel, "UserCancel", "ReachableViaLocalAreaNetwork"},
        {true, false, rv::ADS_FAILED::Timeout, "Timeout", "ReachableViaCarrierDataNetwork"},
        {true, true, rv::ADS_FAILED::Cooldown, "Cooldown", "ReachableViaLocalAreaNetwork"},
        {false, false, rv::ADS_FAILED::NetworkNotReachable, "NetworkNotReachable", "NotReachable"},
    };
    Init();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failedText);
        shell->answers.network = c.network;
        shell->answers.wifi = c.wifi;
        KorvathHelper::TrackADS("interstitial", 3, 12, c.failed);
        const auto* store = rv::KRVBrokenNetworkLog::Instance();
        // Events of earlier cases stay in the batch, so the last entry is the one just tracked.
        const engine::Json e =
            c.network ? BatchEvents(KorvathHelper::PendingBatch()).back() : Parse(store->Entries().back());
        EXPECT_EQ(e["$action"], "interstitial");
        EXPECT_EQ(e["v1"], "3");
        EXPECT_EQ(e["v2"], "12");
        EXPECT_EQ(e["v3"], c.failedText);
        EXPECT_EQ(e["v4"], c.networkText);
        EXPECT_EQ(e["$network_type"], c.wifi ? "WIFI" : "4G");
        EXPECT_FALSE(e.contains("v5"));
    }
}

}  // namespace
}  // namespace tracking_testing
