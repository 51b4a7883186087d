/*
 * Tests the TUtility helpers for vibration, time texts, the timestamp, phone types and the speed
 * check for hits. What the helpers depend on is put under control first: the scripted shell
 * records native calls and supplies the device type, a scoped clock source fixes the time, a hook
 * supplies the localized text and an asset sets the speed threshold. Most checks are tables of
 * inputs and expected results.
 */
#include "core/TUtility.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/GameClock.h"
#include "core/GameData.h"
#include "core/LocalizationHook.h"
#include "game/core/GameTestFixture.h"

namespace rv {
namespace {

class TUtilityTest : public game_testing::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Translates the key of the day sign and gives other keys back unchanged, so a lookup with
        // the wrong key would show up in the formatted text.
        LocalizationHook::Install(
            [](std::string_view key) { return key == "2087" ? std::string("天") : std::string(key); }, {});
    }
    // The hook is installed globally and outlives the fixture, so it is emptied here to keep it
    // from reaching later tests.
    void TearDown() override { LocalizationHook::Install({}, {}); }
};

TEST_F(TUtilityTest, VibrateAsksForFeedbackOnlyWhenSwitchedOn) {
    TUtility::Vibrate(1);
    EXPECT_EQ(shell->CallsNamed("PlayUIImpactFeedback"),
              (std::vector<shell::ScriptedShell::Call>{{"PlayUIImpactFeedback", {"1"}}}));
    auto traced = harness->TraceEvents("native");
    ASSERT_FALSE(traced.empty());
    EXPECT_EQ(traced.back()["call"], "PlayUIImpactFeedback");
    // The trace keeps the argument as a number, while the shell's record above holds it as text.
    EXPECT_EQ(traced.back()["type"], 1);

    GameData::SetVibrate(false);
    // Both records still hold the first call; unless they are cleared, the checks for emptiness
    // below would fail.
    shell->ClearCalls();
    harness->ClearTrace();
    TUtility::Vibrate(1);
    EXPECT_TRUE(shell->calls().empty());
    EXPECT_TRUE(harness->TraceEvents("native").empty());
}

TEST_F(TUtilityTest, TimeTexts) {
    struct Case {
        std::function<std::string(int)> format;
        const char* name;
        int total;
        std::string expected;
    };
    // The largest unit is not capped: 3725 s is 62 * 60 + 5, and 360000 s is 100 full hours. The
    // day text splits 90061 into 86400 + 3600 + 60 + 1. DayToHour shows whole days alone from
    // 86400 up, so 90000 loses its extra hour, and switches to a clock text one second below that.
    // Negative totals count as zero.
    const std::vector<Case> cases = {
        {TUtility::GetTimeLED_Min, "Min", 3725, "62:05"},
        {TUtility::GetTimeLED_Min, "Min", 5, "00:05"},
        {TUtility::GetTimeLED_Min, "Min", 600, "10:00"},
        {TUtility::GetTimeLED_Min, "Min", -5, "00:00"},
        {TUtility::GetTimeLED_Hour, "Hour", 3725, "01:02:05"},
        {TUtility::GetTimeLED_Hour, "Hour", 360000, "100:00:00"},
        {TUtility::GetTimeLED_Hour, "Hour", -1, "00:00:00"},
        {TUtility::GetTimeLED_Day, "Day", -5, "0天 00:00:00"},
        {TUtility::GetTimeLED_Day, "Day", 90061, "1天 01:01:01"},
        {TUtility::GetTimeLED_Day, "Day", 12 * 86400 + 59, "12天 00:00:59"},
        {TUtility::GetTimeLED_DayToHour, "DayToHour", 90000, "1天"},
        {TUtility::GetTimeLED_DayToHour, "DayToHour", 86400, "1天"},
        {TUtility::GetTimeLED_DayToHour, "DayToHour", 86399, "23:59:59"},
        {TUtility::GetTimeLED_DayToHour, "DayToHour", -30, "00:00:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.format(c.total), c.expected) << c.name << "(" << c.total << ")";
}

TEST_F(TUtilityTest, TimestampIsTheClocksUnixTime) {
    GameClock::ScopedSource fixed(
        [] { return std::chrono::system_clock::time_point(std::chrono::seconds(1717750000)); });
    // The clock stands at 1717750000 seconds after the epoch and the same number must come back,
    // so the result is in seconds.
    EXPECT_EQ(TUtility::TimestampNow(), 1717750000);
}

TEST_F(TUtilityTest, NotchedPhoneTypes) {
    // Names are matched whole and with their case: "iPhone12Pro" does not count although
    // "iPhone12" begins it, and neither does "iphonex".
    const std::pair<const char*, bool> cases[] = {
        {"iPhoneX", true},  {"iPhoneXSMax", true}, {"iPhone11ProMax", true}, {"iPhone12ProMax", true},
        {"iPhone12", true}, {"iPhone8", false},    {"iPhone12Pro", false},   {"iphonex", false},
        {"Desktop", false}, {"", false},
    };
    for (const auto& [type, notched] : cases) {
        // The answer changes while the engine keeps running, so the helper must ask the shell each
        // time and not remember the first type.
        shell->answers.deviceType = type;
        EXPECT_EQ(TUtility::IsIphoneXSeries(), notched) << type;
    }
}

TEST_F(TUtilityTest, DeadObjectHitNeedsSpeedAboveTheThreshold) {
    // Written out so that the rows below do not depend on the built-in default.
    assets.Write("Game Setting.asset.json", R"({"type": "GameSetting", "m_RelativeSpeedThredhold": 2})");
    struct Case {
        const char* what;
        // The relative velocity is passed separately and need not be the difference of the other
        // two. The fourth row gives 1 for speeds 1 and -3, so that this condition fails alone.
        engine::Vector2 self, target, relative;
        bool expected;
    };
    // The other body's speed and the relative speed both have to be above 2: a target at 1.5 fails
    // even with a relative speed of 4. When both move the same way, the other body must also be
    // the faster one, so 1 against 3 counts and 4 against 3 does not. Exactly 2 is not enough,
    // 2.01 is.
    const Case cases[] = {
        {"head-on, both fast", {1, 0}, {-3, 0}, {4, 0}, true},
        {"head-on, faster self still counts", {5, 0}, {-3, 0}, {8, 0}, true},
        {"head-on, other body slow", {1, 0}, {-1.5f, 0}, {4, 0}, false},
        {"head-on, relative speed low", {1, 0}, {-3, 0}, {1, 0}, false},
        {"same way, self slower", {1, 0}, {3, 0}, {2.5f, 0}, true},
        {"same way, self faster", {4, 0}, {3, 0}, {2.5f, 0}, false},
        {"at the threshold", {0, 0}, {0, 2}, {0, 2}, false},
        {"just above it", {0, 0}, {0, 2.01f}, {0, 2.01f}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TUtility::CheckDeadObjectSpeed(c.self, c.target, c.relative), c.expected) << c.what;
    }
}

}  // namespace
}  // namespace rv
