// The client's life: the install event and ping, logins and session indices, the day boundary, level
// times and level numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/TimeState.h"
#include "engine/net/Md5.h"
#include "game/tracking/TrackingFixture.h"
#include "level/LevelSetting.h"

namespace tracking_testing {
namespace {

using rv::KorvathHelper;

// Adds two readers to the fixture: one for the events that reached the server and one for the
// stored session index. The tests drive start, pause, return and frames, then call Deliver before
// they look at what was posted.
class TrackingSessionTest : public TrackingFixture {
protected:
    // Filters the posted events by their "$action". The list also holds events from before NewRun,
    // so counts in a test with two runs are totals over both.
    std::vector<engine::Json> EventsNamed(const std::string& action) const {
        std::vector<engine::Json> out;
        for (auto& e : PostedEvents()) {
            if (e["$action"] == action) out.push_back(e);
        }
        return out;
    }
    int SessionIndex() { return engine::PlayerPrefs::GetInt(KorvathHelper::kSessionIndexKey); }
};

TEST_F(TrackingSessionTest, TheInstallEventAndPingGoOutOnceAcrossRuns) {
    // The missing key is what makes this a first run. Once the install has been handled the key
    // holds 1, and a later run skips both the event and the ping.
    engine::PlayerPrefs::DeleteKey(KorvathHelper::kInstallKey);
    shell->answers.deviceModel = "Pixel 7 Pro";
    shell->answers.deviceType = "Pixel";
    shell->answers.osFullName = "Android 13";
    Init();
    Deliver();
    EXPECT_EQ(Stored(KorvathHelper::kInstallKey)->i, 1);

    const auto installs = EventsNamed("$install");
    ASSERT_EQ(installs.size(), 1u);
    const engine::Json& e = installs[0];
    EXPECT_EQ(e["v1"], "Pixel 7 Pro");
    EXPECT_EQ(e["v2"], "Android 13");
    EXPECT_EQ(e["v3"], "0");
    EXPECT_EQ(e["v4"], "CST");
    // The names are compared as a list, so their order counts as well as their presence. This
    // needs a Json type that iterates in insertion order.
    std::vector<std::string> members;
    for (auto it = e.begin(); it != e.end(); ++it) members.push_back(it.key());
    EXPECT_EQ(members,
              (std::vector<std::string>{"$action", "$time", "$seq", "$network_type", "$app_version",
                                        "$conf_version", "v1", "v2", "v3", "v4", "$props", "level"}));
    const engine::Json& props = e["$props"];
    std::vector<std::string> names;
    for (auto it = props.begin(); it != props.end(); ++it) names.push_back(it.key());
    EXPECT_EQ(names, (std::vector<std::string>{"$os", "$device_name", "$device_model", "$cpu_type", "$memory",
                                               "$gpu_name", "$gpu_memory", "$gpu_type", "$gpu_version",
                                               "$language", "$screen_width", "$screen_height"}));
    EXPECT_EQ(props["$os"], "Android 13");
    EXPECT_EQ(props["$device_name"], "Pixel");
    EXPECT_EQ(props["$device_model"], "Pixel 7 Pro");
    // Processor, memory and graphics memory depend on the machine running the test, so their type
    // or sign is checked instead of a fixed value.
    EXPECT_TRUE(props["$cpu_type"].is_string() && !props["$cpu_type"].get<std::string>().empty());
    EXPECT_TRUE(props["$memory"].is_number_integer() && props["$memory"].get<long long>() > 0);
    EXPECT_TRUE(props["$gpu_memory"].is_number_integer());
    EXPECT_EQ(props["$language"], "english");
    EXPECT_EQ(props["$screen_width"], 720);
    EXPECT_EQ(props["$screen_height"], 1280);
    EXPECT_EQ(Gets().size(), 1u);

    // The second run keeps the stored preferences. It adds a login, while the totals for
    // "$install" and the ping stay at one.
    NewRun();
    Init();
    KorvathHelper::TriggerAppStartEvent();
    Deliver();
    EXPECT_EQ(EventsNamed("$install").size(), 1u);
    EXPECT_EQ(EventsNamed("$login").size(), 1u);
    EXPECT_EQ(Gets().size(), 1u);
}

TEST_F(TrackingSessionTest, TheInstallPingEscapesItsValuesAndIsSigned) {
    engine::PlayerPrefs::DeleteKey(KorvathHelper::kInstallKey);
    shell->answers.deviceUid = "id 1&2=3";
    shell->answers.channel = "GOOGLE PLAY";
    shell->answers.deviceModel = "Pixel 7/Pro#1";
    shell->answers.osFullName = "Android 13?x";
    Init();
    Deliver();
    const auto gets = Gets();
    ASSERT_EQ(gets.size(), 1u);
    // The signed text starts at the application id and leaves out the path before it. The
    // signature is the MD5 of that text followed directly by the key, taken after escaping: "id
    // 1&2=3" is signed as "id%201%262%3D3". The system name "Android 13?x" is split into "android"
    // and the version "13?x", and the version is then escaped.
    const std::string query =
        std::string(kAppId) +
        "?id=id%201%262%3D3&network=GOOGLE%20PLAY&country=CN&deviceName=Pixel%207%2FPro%231"
        "&osName=android&osVersion=13%3Fx";
    EXPECT_EQ(gets[0].target, "/installs.do/korva/" + query);
    EXPECT_EQ(gets[0].Header("sign"), engine::Md5::Hex(query + kKey));
    EXPECT_EQ(log.Count(engine::LogType::Log, "install ping answered 200"), 1);
}

TEST_F(TrackingSessionTest, TheStartSendsALoginAndCountsASession) {
    Init();
    KorvathHelper::TriggerAppStartEvent();
    Deliver();
    ASSERT_EQ(Posts().size(), 1u);
    // Compares the complete body text, so the order of members and the spacing count too.
    EXPECT_EQ(Posts()[0].body, BodyHead() + EventText("$login", kStartUnix, 1, "", 1001) + "]}");
    EXPECT_EQ(SessionIndex(), 1);
}

TEST_F(TrackingSessionTest, AReturnMoreThanAMinuteAfterThePauseStartsANewSession) {
    struct Case {
        double away;
        int index;  // after the return; 1 after the start
    };
    // Exactly 60 seconds away still continues the session; 61 starts the next. A negative time
    // away, -30, also starts a new one, so a clock that was set back cannot hold a session open.
    const Case cases[] = {{59, 1}, {60, 1}, {61, 2}, {3600, 2}, {-30, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.away);
        NewRun();
        // Both keys outlive NewRun. Deleting them lets each case count from 1 and keeps the pause
        // time of the case before out of the comparison.
        engine::PlayerPrefs::DeleteKey(KorvathHelper::kSessionIndexKey);
        engine::PlayerPrefs::DeleteKey(KorvathHelper::kSessionOverKey);
        Init();
        KorvathHelper::TriggerAppStartEvent();
        ASSERT_EQ(SessionIndex(), 1);
        Advance(3);  // a pause and return at once, past the start-up repeat: the same session
        harness->engine().SetPaused(true);
        harness->engine().SetPaused(false);
        ASSERT_EQ(SessionIndex(), 1);
        Advance(10);
        harness->engine().SetPaused(true);
        // The pause time is stored as text in whole seconds, and the return measures the time away
        // from it.
        EXPECT_EQ(Stored(KorvathHelper::kSessionOverKey)->s, std::to_string(WholeNow()));
        Advance(c.away);  // a negative time: the clock was set back meanwhile
        harness->engine().SetPaused(false);
        EXPECT_EQ(SessionIndex(), c.index);
    }
    Deliver();
}

// The background event has the exact time, 3 + 42.5 = 45.5 seconds, and the number of level
// starts, 2. The "$session" event has the same time cut to whole seconds, 45, and the session
// index, 1.
TEST_F(TrackingSessionTest, BackgroundAndSessionEventsCarryTheSessionTime) {
    Init();
    KorvathHelper::TriggerAppStartEvent();
    Advance(3);
    KorvathHelper::LevelStart(rv::LevelStartType::MainStart);
    KorvathHelper::LevelStart(rv::LevelStartType::WinContinue);
    Advance(42.5);
    harness->engine().SetPaused(true);
    // The pause has already used the level start count and set it back to zero, so the next
    // stretch counts afresh.
    EXPECT_EQ(KorvathHelper::LevelStartCount(), 0);
    Deliver();
    const auto background = EventsNamed("background");
    ASSERT_EQ(background.size(), 1u);
    EXPECT_EQ(background[0]["v1"], "45.5");
    EXPECT_EQ(background[0]["v2"], "2");
    // Two level starts do not change this number: it comes from the saved level.
    EXPECT_EQ(background[0]["level"], 1001);
    const auto session = EventsNamed("$session");
    ASSERT_EQ(session.size(), 1u);
    EXPECT_EQ(session[0]["v1"], "45");
    EXPECT_EQ(session[0]["v2"], "1");
}

TEST_F(TrackingSessionTest, ASecondResumeRightAfterTheStartIsIgnored) {
    Init();
    KorvathHelper::TriggerAppStartEvent();
    Advance(1);
    harness->engine().SetPaused(true);
    harness->engine().SetPaused(false);  // within 2 s of the start: ignored
    Advance(5);
    harness->engine().SetPaused(true);
    harness->engine().SetPaused(false);  // counted
    Deliver();
    // One login is from the start and one from the return at 6 seconds. The return at 1 second
    // adds none. A counted return sends a login even when the time away is too short for a new
    // session.
    EXPECT_EQ(EventsNamed("$login").size(), 2u);
}

TEST_F(TrackingSessionTest, TheDayBoundarySplitsTheSession) {
    // Local 23:59:58.5 in UTC+8, and a clock that runs with the frames.
    const double base = 1700063998.5;
    // The source reads the engine's running time, so stepping frames moves the game clock. It
    // refers to base and harness, and both outlive it.
    rv::GameClock::ScopedSource running(
        [&] { return FromUnix(base + harness->engine().time().realtimeSinceStartup); });
    Init();
    KorvathHelper::TriggerAppStartEvent();
    // At about 60 frames a second, 70 frames are roughly 1.17 seconds, enough for one tick. That
    // tick, in the last second of the day, closes the session with a background and a "$session"
    // event.
    harness->Step(70);  // the tick at 23:59:59.5
    Deliver();
    EXPECT_EQ(EventsNamed("background").size(), 1u);
    ASSERT_EQ(EventsNamed("$session").size(), 1u);
    EXPECT_EQ(EventsNamed("$session")[0]["v2"], "1");
    EXPECT_EQ(EventsNamed("$login").size(), 1u);
    // The tick after midnight opens the new session with a second login and raises the index to 2.
    harness->Step(60);  // 00:00:00.5
    Deliver();
    EXPECT_EQ(EventsNamed("$login").size(), 2u);
    EXPECT_EQ(SessionIndex(), 2);
    harness->Step(120);
    Deliver();
    // Two more seconds add nothing: the total stays at background, "$session" and two logins. The
    // boundary must not fire again on later ticks.
    EXPECT_EQ(PostedEvents().size(), 4u);
}

TEST_F(TrackingSessionTest, LevelEventsCarryTheKindThePlayTimeAndTheLevelNumber) {
    // Two groups of 3 and 2 levels give a catalogue of 5, the factor used for completed rounds
    // below.
    game_testing::WriteCatalogue(assets, "Level Setting_Lumio", {3, 2});
    const auto catalogue = rv::LevelSetting::Instance();
    ASSERT_EQ(catalogue->Levels().size(), 5u);
    rv::GameManager::CurrentLevel = catalogue->GetLevelByIndex(2);
    rv::GameManager::CurrentLevelClearTimes = 1;
    Init();
    KorvathHelper::TriggerAppStartEvent();
    // LevelOpen puts the game state inside a level; without it the events would name the saved
    // level instead of CurrentLevel.
    KorvathHelper::LevelOpen();
    KorvathHelper::LevelStart(rv::LevelStartType::WinContinue);
    Advance(10);
    harness->engine().SetPaused(true);
    Advance(15);  // away: left out of the play time
    harness->engine().SetPaused(false);
    Advance(5.25);
    KorvathHelper::LevelEnd(rv::LevelEndType::Win);
    Deliver();

    const auto start = EventsNamed("levelStart");
    ASSERT_EQ(start.size(), 1u);
    EXPECT_EQ(start[0]["v1"], "2");
    // Index 2 in the second round over 5 levels: 2 + 5 + 1001 = 1008.
    EXPECT_EQ(start[0]["level"], 2 + 5 * 1 + 1001);
    const auto end = EventsNamed("levelEnd");
    ASSERT_EQ(end.size(), 1u);
    // The play time is 10 + 5.25 seconds; the 15 seconds between pause and return are not in it.
    EXPECT_EQ(end[0]["v1"], "15.25");
    EXPECT_EQ(end[0]["v2"], "1");
    EXPECT_EQ(end[0]["level"], 1008);
    // Session events name the saved level even inside a level.
    EXPECT_EQ(EventsNamed("background")[0]["level"], 1001);
}

TEST_F(TrackingSessionTest, VideoTimeIsLeftOutOfTheLevelTime) {
    Init();
    KorvathHelper::LevelStart(rv::LevelStartType::MainStart);
    // Set after LevelStart, which would clear it. The level then lasts 10 - 4 = 6 seconds.
    KorvathHelper::VideoTime.totalSeconds = 4;
    Advance(10);
    KorvathHelper::LevelEnd(rv::LevelEndType::Fail);
    KorvathHelper::LevelStart(rv::LevelStartType::FailClickReplay);  // zeroes the video time again
    Advance(3);
    KorvathHelper::LevelEnd(rv::LevelEndType::GamePlayReplay);
    Deliver();
    const auto end = EventsNamed("levelEnd");
    ASSERT_EQ(end.size(), 2u);
    std::vector<std::pair<std::string, std::string>> got;
    for (const auto& e : end) got.emplace_back(e["v1"], e["v2"]);
    // Sorting makes the comparison independent of the order in which the events were delivered.
    // The pairs are the time and the end type: 3 seconds for GamePlayReplay, 6 for Fail.
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::pair<std::string, std::string>>{{"3", "3"}, {"6", "0"}}));
}

}  // namespace
}  // namespace tracking_testing
