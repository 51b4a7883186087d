/*
 * Checks which calls reach the analytics SDK for a reported event, given the store channel, the
 * SDK's readiness and the A/B state. Each test sets the channel, calls the helper's static
 * functions or starts it as a component, and compares the SDK's recorded calls and sometimes the
 * log. One table of operations serves both sides: domestic channels must record nothing for it,
 * overseas ones exactly the listed events. The helper's run state is static and outlives its
 * components, so loops that start it per channel reset it and install a new SDK before the next
 * pass.
 */
#include "telemetry/SocialEventHelper.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/GameData.h"
#include "game/sinks/SinksFixture.h"
#include "level/LevelSetting.h"

namespace rv {
namespace {

using Call = shell::DesktopAnalyticsSdk::Call;
using sinks_testing::Parameters;

struct Operation {
    const char* what;
    // Deferred, so that one row can run under several channels and A/B states: the call is made
    // when a test invokes it, not when the table is built.
    std::function<void()> run;
    std::vector<Call> expected;  // overseas, with the SDK initialised
};

class SocialEventHelperTest : public sinks_testing::SinksFixture {
protected:
    // Every forwarding operation with the event it makes.
    static std::vector<Operation> Operations() {
        // A score of -1 means no score and leaves "rank" out, while 0 is a real score and is sent
        // as "0". Numbers travel as decimal text without a range check, so level -7 arrives as
        // "-7".
        return {
            {"TrackEvent",
             [] { SocialEventHelper::TrackEvent("tutorial_done"); },
             {Event("tutorial_done", {})}},
            {"TrackEvent with parameters",
             [] {
                 SocialEventHelper::TrackEvent("shop", {{"item", "hat"}, {"count", "2"}});
             },
             {Event("shop", {{"item", "hat"}, {"count", "2"}})}},
            {"TrackEvent with its own confversion",
             [] {
                 // The key is reserved: the caller's "9" must not survive, so the expected event
                 // lists no parameter of its own.
                 SocialEventHelper::TrackEvent("shop", {{"confversion", "9"}});
             },
             {Event("shop", {})}},
            {"TrackLevelStart without a score",
             [] { SocialEventHelper::TrackLevelStart(1001, -1); },
             {Event("level_started", {{"level", "1001"}})}},
            {"TrackLevelRestart with score 0",
             [] { SocialEventHelper::TrackLevelRestart(1002, 0); },
             {Event("level_restarted", {{"level", "1002"}, {"rank", "0"}})}},
            {"TrackLevelComplete with a score",
             [] { SocialEventHelper::TrackLevelComplete(1003, 25); },
             {Event("level_complete", {{"level", "1003"}, {"rank", "25"}})}},
            {"TrackLevelFail without a score",
             [] { SocialEventHelper::TrackLevelFail(-7, -1); },
             {Event("level_failed", {{"level", "-7"}})}},
            {"TrackAllLevelsComplete",
             [] { SocialEventHelper::TrackAllLevelsComplete(); },
             {Event("completed_all_levels", {})}},
            {"TrackRewardedVideoStart",
             [] { SocialEventHelper::TrackRewardedVideoStart("Hint", 1005); },
             {Event("rv_start", {{"placement", "Hint"}, {"level", "1005"}})}},
            {"TrackRewardedVideoEnd",
             [] { SocialEventHelper::TrackRewardedVideoEnd("Skip", 1006); },
             {Event("rv_end", {{"placement", "Skip"}, {"level", "1006"}})}},
            {"TrackRewardedVideoRewardReceived",
             [] { SocialEventHelper::TrackRewardedVideoRewardReceived("Coin4x", 1007); },
             {Event("rv_reward_received", {{"placement", "Coin4x"}, {"level", "1007"}})}},
            {"TrackRewardedVideoClick",
             [] { SocialEventHelper::TrackRewardedVideoClick("Hint", 0); },
             {Event("rv_click", {{"placement", "Hint"}, {"level", "0"}})}},
        };
    }
};

// The channel is matched exactly. Lower case, a trailing space and an empty name all count as
// domestic, just as an unknown name does.
TEST_F(SocialEventHelperTest, DomesticChannelsMakeEveryCallANoOp) {
    for (const char* channel : {"TEST", "", "app_store", "GOOGLE_PLAY "}) {
        SCOPED_TRACE(std::string("channel '") + channel + "'");
        shell->answers.channel = channel;
        StartHelper();
        EXPECT_FALSE(SocialEventHelper::sdkInitCalled);
        EXPECT_TRUE(analytics->calls().empty()) << "the SDK is not even initialised";

        // Even an SDK that is ready hears nothing.
        InitialiseSdk();
        EXPECT_FALSE(SocialEventHelper::IsFalcraVersion());
        EXPECT_FALSE(SocialEventHelper::IsSdkInitialized());
        for (const Operation& op : Operations()) op.run();
        SocialEventHelper::TrackAppActivateEvent();
        // The milestone signal is a second way in besides the static calls, so it has to stay
        // silent too.
        GameData::OnMilestone().Raise(std::string("d3_retained"));
        EXPECT_TRUE(analytics->calls().empty());

        // Without the reset and the new SDK, the next channel would start with the state and the
        // readiness this pass left behind.
        SocialEventHelper::ResetRunState();
        InstallSdks(true);
    }
}

TEST_F(SocialEventHelperTest, OverseasEventsCarryTheirParametersAndTheConfVersion) {
    shell->answers.channel = "GOOGLE_PLAY";
    StartHelper();
    ASSERT_TRUE(SocialEventHelper::IsSdkInitialized());
    analytics->ClearCalls();

    // Outside the A/B test the app version's digits, inside it the A/B version text.
    for (bool inAbTest : {false, true}) {
        SCOPED_TRACE(inAbTest ? "in the A/B test" : "outside the A/B test");
        GameData::SetUserABTest(inAbTest);
        GameData::InitABType(GameModeType::Mode_C);
        // The two passes must expect different versions, 1060 and then 1062. A helper that kept
        // the version of its first event would fail in the second pass.
        ASSERT_EQ(ExpectedConfVersion(), inAbTest ? "1062" : "1060");
        // The table is built again in each pass, after the A/B state is set, so its expectations
        // belong to the current state.
        for (const Operation& op : Operations()) {
            op.run();
            EXPECT_EQ(TakeEvents(), op.expected) << op.what;
        }
    }

    // The loop's last pass leaves the A/B test switched on, hence 1062 in the trace. The score of
    // -1 adds no rank, and the keys come out in alphabetical order.
    SocialEventHelper::TrackLevelStart(1001, -1);
    const auto traced = harness->TraceEvents("sdk");
    ASSERT_FALSE(traced.empty());
    EXPECT_EQ(traced.back()["sdk"], "analytics");
    EXPECT_EQ(traced.back()["call"], "LogAppEvent");
    EXPECT_EQ(traced.back()["event"], "level_started");
    EXPECT_EQ(traced.back()["parameters"], "{\"confversion\":\"1062\",\"level\":\"1001\"}");
}

TEST_F(SocialEventHelperTest, FirstStartInitialisesOnceARunAndReportsActivation) {
    for (const char* channel : {"APP_STORE", "GOOGLE_PLAY"}) {
        SCOPED_TRACE(channel);
        shell->answers.channel = channel;
        // The component is added by hand here so that the frames can be counted: the first step
        // asks for initialisation, and the second brings the answer and with it the activation.
        engine::Object* app = harness->engine().world().CreateObject("ApplicationScene");
        app->AddComponent<SocialEventHelper>();
        harness->Step();
        EXPECT_TRUE(SocialEventHelper::sdkInitCalled);
        EXPECT_EQ(analytics->calls(), (std::vector<Call>{{"Init", {}, {}}})) << "the answer comes later";
        harness->Step();
        EXPECT_EQ(analytics->calls(), (std::vector<Call>{{"Init", {}, {}}, {"ActivateApp", {}, {}}}));

        // A second copy in the same run does not initialise again.
        StartHelper();
        EXPECT_EQ(analytics->calls().size(), 2u);

        // sdkInitCalled is what holds back a second initialisation, so it must be cleared before
        // the next channel can show an Init of its own.
        SocialEventHelper::ResetRunState();
        InstallSdks(true);
    }
}

TEST_F(SocialEventHelperTest, AnSdkAlreadyInitialisedIsOnlyActivated) {
    shell->answers.channel = "APP_STORE";
    // Making the SDK ready this way leaves no Init in its record, so the single ActivateApp below
    // comes from the helper.
    InitialiseSdk();
    StartHelper();
    EXPECT_TRUE(SocialEventHelper::sdkInitCalled);
    EXPECT_EQ(analytics->calls(), (std::vector<Call>{{"ActivateApp", {}, {}}}));
}

TEST_F(SocialEventHelperTest, AFailedInitialisationOnlyLogsAndEventsAreDropped) {
    shell->answers.channel = "GOOGLE_PLAY";
    InstallSdks(false);
    StartHelper();
    EXPECT_EQ(analytics->calls(), (std::vector<Call>{{"Init", {}, {}}}));
    EXPECT_EQ(log.Count(engine::LogType::Log, "analytics SDK failed to initialise"), 1);

    SocialEventHelper::TrackLevelFail(1001, -1);
    SocialEventHelper::TrackAppActivateEvent();
    // Still only the Init from the start: after a failure neither an event nor an activation is
    // passed on, and initialisation is not tried again.
    EXPECT_EQ(analytics->calls().size(), 1u);
    EXPECT_EQ(log.Count(engine::LogType::Log, "event level_failed dropped"), 1);
}

TEST_F(SocialEventHelperTest, EventsBeforeTheSdkIsReadyOrWithoutOneAreDroppedWithALogLine) {
    shell->answers.channel = "GOOGLE_PLAY";
    // No helper has been started at this point. The static call has to cope with an SDK that is
    // installed but not yet initialised.
    SocialEventHelper::TrackRewardedVideoStart("Hint", 1001);
    EXPECT_TRUE(analytics->calls().empty());
    EXPECT_EQ(log.Count(engine::LogType::Log, "event rv_start dropped"), 1);

    shell::SdkModule::Install(harness->engine(), nullptr, nullptr);
    // The fixture's pointer stood for the SDK that was just taken out, so it is cleared, and from
    // here on only the log can be checked.
    analytics = nullptr;
    SocialEventHelper::TrackEvent("d7_retained");
    EXPECT_EQ(log.Count(engine::LogType::Log, "event d7_retained dropped"), 1);
    StartHelper();  // nothing to initialise: logged, no fault
    EXPECT_EQ(log.Count(engine::LogType::Warning, "no analytics SDK"), 1);
}

TEST_F(SocialEventHelperTest, ActivationOnResumeNeedsTheOverseasEditionAndAReadySdk) {
    struct Case {
        const char* channel;
        bool sdkReady;
        bool activates;
    };
    // The second and third rows each take away one of the two conditions of the first, so either
    // one alone must be enough to prevent the activation.
    for (const Case& c :
         {Case{"GOOGLE_PLAY", true, true}, Case{"GOOGLE_PLAY", false, false}, Case{"TEST", true, false}}) {
        SCOPED_TRACE(std::string(c.channel) + (c.sdkReady ? ", ready" : ", not ready"));
        // Each row needs an SDK that is not ready and has recorded nothing, since a ready one from
        // the row before would spoil the "not ready" case.
        InstallSdks(true);
        shell->answers.channel = c.channel;
        if (c.sdkReady) InitialiseSdk();
        SocialEventHelper::TrackAppActivateEvent();
        EXPECT_EQ(analytics->CallsNamed("ActivateApp").size(), c.activates ? 1u : 0u);
    }
}

TEST_F(SocialEventHelperTest, PlayerDataMilestonesReachTheSdkOnce) {
    game_testing::WriteCatalogue(assets, LevelSetting::kDomesticAssetName, {30});
    shell->answers.channel = "GOOGLE_PLAY";
    StartHelper();
    StartHelper();  // a second copy connects nothing more
    analytics->ClearCalls();

    // Level indexes count from 0, so index 9 is the tenth level.
    GameData::SetLevelIndex(9);
    EXPECT_EQ(TakeEvents(), (std::vector<Call>{Event("level_achieved_10", {})}));
    // Only the fifth video makes an event; a single entry after five calls shows that counts 1 to
    // 4 send nothing.
    for (int i = 0; i < 5; ++i) GameData::CountRewardedWatched();
    EXPECT_EQ(TakeEvents(), (std::vector<Call>{Event("watch_rewarded_5", {})}));
    // Jumping from index 9 to 29 passes level 20 without stopping there, and its milestone is
    // still reported. Index 29 is also the last of the 30 levels, which adds the completion event
    // after it.
    GameData::SetLevelIndex(29);
    EXPECT_EQ(TakeEvents(),
              (std::vector<Call>{Event("level_achieved_20", {}), Event("completed_all_levels", {})}));
}

}  // namespace
}  // namespace rv
