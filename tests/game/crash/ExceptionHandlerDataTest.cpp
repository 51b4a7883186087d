/*
 * Checks the crash record that ExceptionHandlerData builds: its time zone text, its local time
 * text and the fields that Packages fills in. The two plain tests feed tables of offsets and
 * moments to the static formatters and need no engine. The PackagesTest cases run on the
 * GameFixture engine, where the device answers come from the scripted shell, the app id from the
 * current DeploySettings, and the time and offset from scoped overrides or the real local zone.
 * AbTest and DeploySettings hold static state, so the fixture resets both after each case.
 */
#include "telemetry/ExceptionHandlerData.h"

#include <gtest/gtest.h>

#include <string>

#include "core/DeploySettings.h"
#include "engine/core/Application.h"
#include "game/core/GameTestFixture.h"
#include "telemetry/AbTest.h"

namespace rv {
namespace {

using namespace std::chrono;

TEST(ExceptionHandlerDataTest, TimeZoneTextKeepsItsPaddingAndShortensWholeHours) {
    struct Case {
        seconds offset;
        std::string text;
    };
    // Seconds are left out only for whole hours: 8 h gives "+08:00", but 5 h 30 min gives
    // "+05:30:00". The padding follows the sign, with 22 spaces for zero and positive offsets and
    // 21 for negative ones, so the total length is not constant.
    const std::vector<Case> cases = {
        {hours{8}, "GMT+08:00" + std::string(22, ' ')},
        {-hours{5}, "GMT-05:00" + std::string(21, ' ')},
        {hours{5} + minutes{30}, "GMT+05:30:00" + std::string(22, ' ')},
        {seconds{0}, "GMT+00:00" + std::string(22, ' ')},
        {-(hours{9} + minutes{30}), "GMT-09:30:00" + std::string(21, ' ')},
        {hours{5} + minutes{45}, "GMT+05:45:00" + std::string(22, ' ')},
        {hours{14}, "GMT+14:00" + std::string(22, ' ')},
        {-hours{12}, "GMT-12:00" + std::string(21, ' ')},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExceptionHandlerData::TimeZoneText(c.offset), c.text) << c.offset.count();
}

TEST(ExceptionHandlerDataTest, LocalTimeIsTheMomentAtTheOffset) {
    struct Case {
        sys_seconds utc;
        seconds offset;
        const char* text;
    };
    // The offsets push the date over a boundary: 20:30:05 on 31 December plus 8 h is 04:30:05 in
    // the next year, and 20:00 on 28 February 2024 plus 5 h 30 min lands on the leap day.
    const std::vector<Case> cases = {
        {sys_days{year{2025} / 12 / 31} + hours{20} + minutes{30} + seconds{5}, hours{8},
         "2026-01-01 04:30:05"},
        {sys_days{year{2026} / 1 / 1} + hours{2}, -hours{5}, "2025-12-31 21:00:00"},
        {sys_days{year{2024} / 2 / 28} + hours{20}, hours{5} + minutes{30}, "2024-02-29 01:30:00"},
        {sys_days{year{2026} / 7 / 9} + hours{9} + minutes{8} + seconds{7}, seconds{0},
         "2026-07-09 09:08:07"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExceptionHandlerData::LocalTimeText(GameClock::TimePoint{c.utc}, c.offset), c.text);
        // A fraction of a second is dropped, not rounded.
        EXPECT_EQ(
            ExceptionHandlerData::LocalTimeText(GameClock::TimePoint{c.utc} + milliseconds{999}, c.offset),
            c.text);
    }
}

class PackagesTest : public game_testing::GameFixture {
protected:
    void TearDown() override {
        AbTest::IsOpenABTest = false;
        AbTest::confVersion.clear();
        DeploySettings::SetCurrent({});
    }
};

TEST_F(PackagesTest, FillsEveryMemberFromTheDeviceTheDeploymentAndTheClock) {
    shell->answers.deviceUid = "dev-42";
    shell->answers.channel = "APP_STORE";
    shell->answers.deviceModel = "Pixel Test";
    shell->answers.osFullName = "Android 14";
    DeploySettings deploy;
    deploy.applicationId = "com.example.riddle";
    DeploySettings::SetCurrent(deploy);
    const auto now = sys_days{year{2026} / 5 / 1} + hours{23} + minutes{59} + seconds{59};
    // Both overrides last until the end of the scope, so they must be alive when Packages is
    // called. 23:59:59 UTC less 5 h gives the expected 18:59:59 on the same date.
    GameClock::ScopedSource clock([now] { return GameClock::TimePoint{now}; });
    ExceptionHandlerData::ScopedUtcOffset offset(-hours{5});

    const ExceptionHandlerData d =
        ExceptionHandlerData::Packages(engine::LogType::Assert, "index out of range", "at A()\n");
    EXPECT_EQ(d.udid, "dev-42");
    EXPECT_EQ(d.appId, "com.example.riddle");
    EXPECT_EQ(d.deviceType, "Android");
    EXPECT_EQ(d.channel, "APP_STORE");
    EXPECT_EQ(d.version, engine::Application::version());
    // With the experiment off, the configuration version is derived from the application version;
    // the end of the test switches to the group's own.
    EXPECT_EQ(d.confVersion, ExceptionHandlerData::VersionDigits(engine::Application::version()));
    EXPECT_EQ(d.logType, "crash");
    EXPECT_EQ(d.logContent, "at A()\n");
    EXPECT_EQ(d.deviceModel, "Pixel Test");
    EXPECT_EQ(d.osVersion, "Android 14");
    EXPECT_EQ(d.localTime, "2026-05-01 18:59:59");
    EXPECT_EQ(d.localTimeZone, "GMT-05:00" + std::string(21, ' '));
    EXPECT_EQ(d.v1, "1");
    EXPECT_EQ(d.v2, "index out of range");
    for (const std::string* v : {&d.v3, &d.v4, &d.v5, &d.v6, &d.v7, &d.v8}) EXPECT_EQ(*v, "");

    // In the experiment, its group's version.
    AbTest::IsOpenABTest = true;
    AbTest::confVersion = '3';
    EXPECT_EQ(ExceptionHandlerData::Packages(engine::LogType::Exception, "", "").confVersion, "3");
}

TEST_F(PackagesTest, WithoutAnInjectedOffsetTheLocalZoneIsUsed) {
    const GameClock::TimePoint now = GameClock::Now();
    const std::time_t tt = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    // The expected offset and text both come from one localtime_r result for the same moment, so a
    // daylight saving change cannot make them disagree. tm_gmtoff counts seconds east of UTC, the
    // sign that UtcOffsetAt uses.
    ASSERT_NE(localtime_r(&tt, &local), nullptr);
    EXPECT_EQ(ExceptionHandlerData::UtcOffsetAt(now), seconds{local.tm_gmtoff});
    char expected[32];
    std::strftime(expected, sizeof expected, "%Y-%m-%d %H:%M:%S", &local);
    EXPECT_EQ(ExceptionHandlerData::LocalTimeText(now, ExceptionHandlerData::UtcOffsetAt(now)), expected);
}

}  // namespace
}  // namespace rv
