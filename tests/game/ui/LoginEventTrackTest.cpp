/*
 * Checks when the UI root reports the d3, d7 and d14 retention events to the analytics SDK. Each
 * test fixes the clock, begins a run with NewRun, brings up the root and the analytics helper in
 * either order, and reads the events from the calls the desktop SDK recorded. A sent milestone is
 * stored in PlayerPrefs under its event name and so outlives a restart. SocialEventHelper's own
 * run state does not end with the engine, so the tests reset it by hand.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GameClock.h"
#include "core/GameData.h"
#include "engine/core/World.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/ui/UiFixture.h"
#include "shell/DesktopAnalyticsSdk.h"
#include "shell/DesktopAttributionSdk.h"
#include "shell/SdkModule.h"
#include "telemetry/SocialEventHelper.h"
#include "ui/UIManager.h"

namespace rv {
namespace {

using Date = GameClock::Date;

// The UI root's retention milestones: sent once the analytics SDK reports itself up, by the days since
// the first login. The first login was on 2024-1-30; "today" is set per case.
class LoginEventTrackTest : public ui_testing::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        SocialEventHelper::ResetRunState();
    }
    void TearDown() override {
        SocialEventHelper::ResetRunState();
        UiFixture::TearDown();
    }

    // A new run in `channel` whose analytics SDK is installed but not yet initialised.
    void NewRun(const std::string& channel) {
        // The restart comes first, so that the channel, the SDK and the first-login date are set
        // up for the new run.
        Restart();
        shell->answers.channel = channel;
        auto sdk = std::make_unique<shell::DesktopAnalyticsSdk>(true);
        // The pointer is taken before ownership moves into Install. It is only borrowed, and the
        // next NewRun replaces it.
        analytics = sdk.get();
        shell::SdkModule::Install(Engine(), std::move(sdk), std::make_unique<shell::DesktopAttributionSdk>());
        engine::PlayerPrefs::SetString("FirstLoginDate", "2024-1-30");
    }
    // The application's analytics helper starts: it connects the milestones and initialises the SDK
    // (which answers at the next tick) in the overseas channels.
    void StartAnalytics() {
        engine::Object* app = Engine().world().CreateObject("Analytics");
        Engine().world().DontDestroyOnLoad(app);
        app->AddComponent<SocialEventHelper>();
        Step(2);
    }
    std::vector<std::string> Events() const {
        std::vector<std::string> names;
        for (const auto& call : analytics->CallsNamed("LogAppEvent")) names.push_back(call.eventName);
        return names;
    }

    shell::DesktopAnalyticsSdk* analytics = nullptr;
};

TEST_F(LoginEventTrackTest, MilestonesOnTheThirdSeventhAndFourteenthDayOnceTheSdkIsUp) {
    struct Case {
        Date today;
        std::vector<std::string> events;
    };
    // The day of the first login counts as 0: from January 30, February 2 is day 3, February 6 is
    // day 7 and February 13 is day 14.
    const Case cases[] = {
        {{2024, 1, 30}, {}},
        {{2024, 2, 1}, {}},
        {{2024, 2, 2}, {"d3_retained"}},
        {{2024, 2, 3}, {}},
        {{2024, 2, 6}, {"d7_retained"}},
        {{2024, 2, 13}, {"d14_retained"}},
        {{2024, 2, 14}, {}},
    };
    for (const Case& c : cases) {
        const std::string what = GameClock::DateText(c.today);
        // At 23 o'clock on February 1 almost three days have passed, yet the count must still be
        // 2.
        GameClock::ScopedSource now([t = GameClock::FromLocal(c.today, 23)] { return t; });
        SocialEventHelper::ResetRunState();
        NewRun("GOOGLE_PLAY");
        ASSERT_TRUE(CreateRoot()) << what;
        // The root has to wait for the SDK, not give up: the milestone is still expected once the
        // SDK is up.
        Step(30);
        EXPECT_TRUE(Events().empty()) << "the SDK is not up yet; " << what;
        StartAnalytics();
        ASSERT_TRUE(analytics->IsInitialized()) << what;
        Step();
        EXPECT_EQ(Events(), c.events) << what;
        for (const std::string& milestone : c.events) EXPECT_EQ(engine::PlayerPrefs::GetInt(milestone), 1) << what;
        analytics->ClearCalls();
        Step(30);
        EXPECT_TRUE(Events().empty()) << "sent once; " << what;
    }
}

TEST_F(LoginEventTrackTest, AMilestoneSentOnAnEarlierStartIsNotSentAgain) {
    GameClock::ScopedSource now([t = GameClock::FromLocal({2024, 2, 2}, 9)] { return t; });
    for (int run = 0; run < 2; ++run) {
        NewRun("APP_STORE");
        // With the run state cleared, only the stored flag can hold back the second run's event.
        // Here the SDK is up before the root, the reverse of the test above.
        SocialEventHelper::ResetRunState();
        StartAnalytics();
        ASSERT_TRUE(CreateRoot());
        Step(2);
        EXPECT_EQ(Events(), (run == 0 ? std::vector<std::string>{"d3_retained"} : std::vector<std::string>{}))
            << "run " << run;
    }
}

TEST_F(LoginEventTrackTest, OutsideTheOverseasChannelsNothingIsSentAndTheChannelIsAskedOnce) {
    GameClock::ScopedSource now([t = GameClock::FromLocal({2024, 2, 2}, 9)] { return t; });
    NewRun("DESKTOP");
    StartAnalytics();
    // The helper does not initialise the SDK in this channel, so the test does; then only the
    // channel can be what stops the event.
    analytics->Init({});
    Step();
    ASSERT_TRUE(analytics->IsInitialized()) << "up, but this channel sends nothing";
    ASSERT_TRUE(CreateRoot());
    shell->ClearCalls();
    UIManager::Instance()->LoginEventTrack();
    Step(120);
    EXPECT_TRUE(Events().empty());
    // The milestone must not be marked as sent either.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("d3_retained"), 0);
    EXPECT_EQ(shell->CallsNamed("GetChannelName").size(), 1u) << "not every frame";
}

}  // namespace
}  // namespace rv
