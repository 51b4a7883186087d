/*
 * Drives the static AdsManager through interstitials, rewarded videos, clicks, scene loads and
 * native views, with a scripted shell in place of the native side. A test asks for an advert,
 * raises the shell's events by hand as the native replies, and then reads three records: the
 * callbacks run, the calls the shell received and the advert events tracked. The gap between
 * interstitials is tested with a clock that moves only when a test advances it. Manager state is
 * static, so it is reset before and after a test, and cases sharing one test put consents and
 * grants back themselves.
 */
#include "ads/AdsManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/DeploySettings.h"
#include "core/GameClock.h"
#include "core/GameData.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/util/JsonUtil.h"
#include "game/ui/UiFixture.h"
#include "localization/LocalizationSetting.h"
#include "platform/CrossPromoView.h"
#include "telemetry/KRVBrokenNetworkLog.h"
#include "telemetry/KorvathHelper.h"
#include "ui/UIFloatingTips.h"

namespace rv {
namespace {

using namespace std::chrono_literals;

// One tracked advert event: (event name, action, origin, failure text).
struct Tracked {
    // Read from "$action", with action, origin and failed from "v1", "v2" and "v3". In the checks
    // below the action is 1 at a start, 2 at a finished advert, 3 with a failure text and 4 at a
    // click.
    std::string event;
    std::string action;
    std::string origin;
    std::string failed;
    bool operator==(const Tracked&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Tracked& t) {
    return os << t.event << "/" << t.action << "/" << t.origin << "/" << t.failed;
}

// The ad manager over the scripted shell, the shipped windows (for the tips) and a tracking client
// whose batch is read before it is sent; "now" is a clock the test moves.
class AdsManagerTest : public ui_testing::UiFixture {
protected:
    GameClock::TimePoint now = GameClock::TimePoint(std::chrono::seconds(1700000000));
    // The source reads `now` through this fixture. Members are destroyed in reverse order, so the
    // source goes before the value it reads; keep it declared after `now`.
    GameClock::ScopedSource clock{[this] { return now; }};
    std::vector<std::string> calls;

    void SetUp() override {
        UiFixture::SetUp();
        DeploySettings deploy;
        deploy.trackingService = "https://127.0.0.1:9";
        deploy.trackingAppId = "7301";
        deploy.signingKey = "ads-test-key";
        DeploySettings::SetCurrent(deploy);
        engine::PlayerPrefs::SetInt(KorvathHelper::kInstallKey, 1);
        KorvathHelper::Init("7301", "ads-test-key");
        // Static state from an earlier test in the same process would otherwise carry over into
        // this one, so the reset comes before Init.
        AdsManager::ResetForTests();
        AdsManager::Init();
        CreateRoot();
        // Level 1 opens the level gate that the fresh install test closes again with 0; both
        // consents are on below, which makes the pacing gap apply.
        GameData::SetLevelIndex(1);
        GameData::SetGDPR_ADS(true);
        GameData::SetGDPR_Analytics(true);
        // Done last, so that counts in the tests leave out calls made while setting up.
        shell->ClearCalls();
    }
    void TearDown() override {
        // The reset comes first, while the fixture still exists, because callbacks handed to the
        // manager capture this object; the harness goes before the base class tears down the rest.
        AdsManager::ResetForTests();
        DeploySettings::SetCurrent({});
        harness.reset();
        UiFixture::TearDown();
    }

    void Advance(double seconds) {
        now += std::chrono::duration_cast<GameClock::TimePoint::duration>(std::chrono::duration<double>(seconds));
    }

    // The advert events tracked so far: those kept offline, then the batch being collected (the cases
    // go offline before they come back online).
    std::vector<Tracked> TrackedAds() const {
        std::vector<engine::Json> events;
        engine::Json batch;
        std::string error;
        // Without an offline log only the batch is read. Kept events go in first because they are
        // older, which makes back() the newest event in the checks.
        if (const auto* offline = KRVBrokenNetworkLog::Instance()) {
            for (const auto& text : offline->Entries()) {
                engine::Json e;
                EXPECT_TRUE(engine::JsonUtil::Parse(text, e, error)) << error;
                events.push_back(e);
            }
        }
        // The pending batch is a run of JSON objects without brackets, so adding them makes one
        // list to parse.
        EXPECT_TRUE(engine::JsonUtil::Parse("[" + KorvathHelper::PendingBatch() + "]", batch, error)) << error;
        for (const auto& e : batch) events.push_back(e);
        std::vector<Tracked> out;
        for (const auto& e : events) {
            const std::string name = e.value("$action", "");
            if (name != "interstitial" && name != "rewardedVideo" && name != "banner" && name != "native" &&
                name != "showCross")
                continue;
            out.push_back({name, e.value("v1", ""), e.value("v2", ""), e.value("v3", "")});
        }
        return out;
    }

    std::size_t ShellCalls(const char* name) const { return shell->CallsNamed(name).size(); }

    // An interstitial request whose callbacks note themselves in `calls`.
    void RequestInterstitial(EInterstitialType from) {
        AdsManager::ShowInterstitial(
            from, [this] { calls.push_back("start"); }, [this] { calls.push_back("close"); });
    }
    // Plays one interstitial through its start and stop.
    void PlayOneInterstitial(EInterstitialType from) {
        // The events below are raised whether or not the request was granted, so callers first
        // advance past the gap; the stop is what the next gap is counted from.
        RequestInterstitial(from);
        shell->events().onInterstitialStart.Raise();
        shell->events().onInterstitialStop.Raise();
    }

    std::vector<std::string> TipTexts() const {
        std::vector<std::string> out;
        for (const auto& w : UIManager::Instance()->List_Window) {
            if (auto* tip = dynamic_cast<UIFloatingTips*>(w.get())) out.push_back(tip->Label_Info->text);
        }
        return out;
    }
};

TEST_F(AdsManagerTest, AFreshInstallShowsNoInterstitialAndRunsNoCallback) {
    // Unlike the pacing and readiness refusals further down, the level gate does not run the close
    // callback either, so a caller must not wait for it at level 0.
    engine::PlayerPrefs::SetInt("LevelIndex", 0);
    RequestInterstitial(EInterstitialType::GameWin);
    EXPECT_TRUE(calls.empty()) << "the level gate runs neither callback";
    EXPECT_EQ(ShellCalls("ShowInterstitial"), 0u);
    EXPECT_TRUE(TrackedAds().empty()) << "nothing is tracked under the level gate";
}

TEST_F(AdsManagerTest, AnInterstitialRunsItsCallbacksOnceFromTheNativeEvents) {
    // This is past the 15 s gap, so pacing cannot be what refuses the request.
    Advance(16);
    RequestInterstitial(EInterstitialType::GameFail);
    ASSERT_EQ(ShellCalls("ShowInterstitial"), 1u);
    EXPECT_EQ(shell->CallsNamed("ShowInterstitial")[0].args, (std::vector<std::string>{"GameFail"}));
    EXPECT_TRUE(calls.empty()) << "the callbacks wait for the advert";

    shell->events().onInterstitialStart.Raise();
    EXPECT_TRUE(AdsManager::IsPlayingInterstitial);
    shell->events().onInterstitialStop.Raise();
    shell->events().onInterstitialStop.Raise();
    EXPECT_FALSE(AdsManager::IsPlayingInterstitial);
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "close"})) << "one-shot handles";
    EXPECT_EQ(TrackedAds(), (std::vector<Tracked>{{"interstitial", "1", "2", ""},
                                                  {"interstitial", "2", "2", ""},
                                                  {"interstitial", "2", "2", ""}}))
        << "each native stop is tracked; only the first runs the callback";
}

TEST_F(AdsManagerTest, ThePacingGapCountsFromTheLastCloseUnlessConsentIsWithheld) {
    struct Case {
        const char* what;
        double after;  // seconds after the last interstitial closed
        bool adsConsent;
        bool analyticsConsent;
        bool shown;
    };
    // The gap is 15 s and has to be exceeded: at 15 the request is refused, at 15.25 it is shown.
    // Either consent being off lifts the gap, so at 5 s the advert is shown in both of the last
    // cases.
    const Case cases[] = {
        {"inside the gap", 5, true, true, false},
        {"exactly at the gap", 15, true, true, false},
        {"just past the gap", 15.25, true, true, true},
        {"inside the gap, advert consent off", 5, false, true, true},
        {"inside the gap, analytics consent off", 5, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Goes past the gap the case before left, so the advert that sets the starting point is
        // itself allowed; the consents are changed after it has closed.
        Advance(20);
        PlayOneInterstitial(EInterstitialType::GameWin);
        GameData::SetGDPR_ADS(c.adsConsent);
        GameData::SetGDPR_Analytics(c.analyticsConsent);
        Advance(c.after);
        shell->ClearCalls();
        calls.clear();
        // Events pile up over the cases, so the check below is on growth by one and not on a
        // total.
        const std::size_t trackedBefore = TrackedAds().size();

        RequestInterstitial(EInterstitialType::GameWinContinue);
        EXPECT_EQ(ShellCalls("ShowInterstitial"), c.shown ? 1u : 0u);
        if (c.shown) {
            EXPECT_TRUE(calls.empty());
            // Plays the shown advert to its end, since one left playing would make the next case's
            // requests close at once as busy.
            shell->events().onInterstitialStart.Raise();
            shell->events().onInterstitialStop.Raise();
        } else {
            EXPECT_EQ(calls, (std::vector<std::string>{"close"})) << "a refusal still closes at once";
            const auto tracked = TrackedAds();
            ASSERT_EQ(tracked.size(), trackedBefore + 1);
            EXPECT_EQ(tracked.back(), (Tracked{"interstitial", "3", "6", "Cooldown"}));
        }
        GameData::SetGDPR_ADS(true);
        GameData::SetGDPR_Analytics(true);
    }
}

TEST_F(AdsManagerTest, ARequestWhileAnAdvertPlaysOnlyClosesAndTracksNothing) {
    Advance(16);
    RequestInterstitial(EInterstitialType::GameWin);
    shell->events().onInterstitialStart.Raise();
    calls.clear();
    const std::size_t tracked = TrackedAds().size();
    // The refusal runs the second request's close and leaves the first one's callbacks in place,
    // as the stop raised below shows by adding "close".
    AdsManager::ShowInterstitial(EInterstitialType::GameFailMain, nullptr, [this] { calls.push_back("second"); });
    EXPECT_EQ(calls, (std::vector<std::string>{"second"}));
    EXPECT_EQ(AdsManager::InterstitialType, EInterstitialType::GameWin) << "the busy check comes first";
    shell->events().onInterstitialStop.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"second", "close"}));

    // A rewarded video on screen blocks interstitials too.
    Advance(30);
    // The 30 s are past the gap, so the rewarded video alone can be the reason for the refusal
    // below.
    ASSERT_TRUE(AdsManager::ShowRewardAds(ERewardVideoType::GameOverHint, nullptr, nullptr));
    shell->events().OnGetFreeRewardVideoStart.Raise("GameOverHint", false);
    calls.clear();
    shell->ClearCalls();
    RequestInterstitial(EInterstitialType::GameWin);
    EXPECT_EQ(calls, (std::vector<std::string>{"close"}));
    EXPECT_EQ(ShellCalls("ShowInterstitial"), 0u);
    EXPECT_EQ(TrackedAds().size(), tracked + 2) << "the stop, the rewarded start; nothing for the refusals";
}

TEST_F(AdsManagerTest, AnInterstitialThatCannotPlayIsTrackedWithItsReasonAndCloses) {
    struct Case {
        const char* what;
        bool network;
        bool ready;
        const char* reason;
    };
    const Case cases[] = {
        {"no network", false, true, "NetworkNotReachable"},
        {"not ready", true, false, "NotReady"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Advance(20);
        shell->answers.network = c.network;
        shell->answers.interstitialReady = c.ready;
        calls.clear();
        RequestInterstitial(EInterstitialType::GameWinMain);
        // Close runs without a start, so a caller waiting on close goes on even when no advert
        // plays.
        EXPECT_EQ(calls, (std::vector<std::string>{"close"}));
        EXPECT_EQ(ShellCalls("ShowInterstitial"), 0u);
        ASSERT_FALSE(TrackedAds().empty());
        EXPECT_EQ(TrackedAds().back(), (Tracked{"interstitial", "3", "5", c.reason}));
    }
}

TEST_F(AdsManagerTest, ARewardedVideoReportsWhetherTheRewardWasEarned) {
    struct Case {
        const char* what;
        bool unlocked;  // the native service granted the lock key
        bool eventFlag;
        bool earned;
        Tracked closing;
    };
    // In the third case the event says true but the lock key was not granted, and no reward is
    // given: the native service's answer decides, not the event's flag.
    const Case cases[] = {
        {"watched", true, true, true, {"rewardedVideo", "2", "3", ""}},
        {"closed early", false, false, false, {"rewardedVideo", "3", "3", "UserCancel"}},
        {"the event's flag is not believed", false, true, false, {"rewardedVideo", "3", "3", "UserCancel"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shell->ClearCalls();
        calls.clear();
        std::vector<bool> closes;
        const bool started = AdsManager::ShowRewardAds(
            ERewardVideoType::GamePlayHint, [this] { calls.push_back("start"); },
            [&closes](bool earned) { closes.push_back(earned); });
        ASSERT_TRUE(started);
        ASSERT_EQ(ShellCalls("PlayGetFreeRewardVideo"), 1u);
        EXPECT_EQ(shell->CallsNamed("PlayGetFreeRewardVideo")[0].args,
                  (std::vector<std::string>{"GamePlayHint", "true"}))
            << "the placement's name is the lock key; an earlier grant is cleared";

        shell->events().OnGetFreeRewardVideoStart.Raise("GamePlayHint", false);
        EXPECT_TRUE(AdsManager::IsPlayingFreeRewardVideo);
        EXPECT_EQ(calls, (std::vector<std::string>{"start"}));
        // The grant is put in after the start and before the close, so the manager has to ask for
        // it when the video closes; asking earlier would find nothing.
        if (c.unlocked) shell->answers.unlocked.insert("GamePlayHint");
        shell->events().OnGetFreeRewardVideoClose.Raise("GamePlayHint", c.eventFlag);
        EXPECT_FALSE(AdsManager::IsPlayingFreeRewardVideo);
        EXPECT_EQ(closes, (std::vector<bool>{c.earned}));
        const auto tracked = TrackedAds();
        ASSERT_GE(tracked.size(), 2u);
        EXPECT_EQ(tracked[tracked.size() - 2], (Tracked{"rewardedVideo", "1", "3", ""}));
        EXPECT_EQ(tracked.back(), c.closing);
        // A grant left over from the "watched" case would turn "closed early" into an earned
        // reward.
        shell->answers.unlocked.clear();
    }
}

TEST_F(AdsManagerTest, ARewardedVideoThatCannotPlayShowsATipAndCallsNothing) {
    struct Case {
        const char* what;
        bool network;
        const char* tipKey;
        const char* reason;
    };
    // No video is ready in either case, so the first one also shows the order: the network is
    // checked before readiness, and its tip and reason win.
    const Case cases[] = {
        {"no network", false, "1030", "NetworkNotReachable"},
        {"no video ready", true, "1032", "NotReady"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shell->answers.network = c.network;
        shell->answers.rewardedReady = false;
        shell->ClearCalls();
        bool called = false;
        EXPECT_FALSE(AdsManager::ShowRewardAds(
            ERewardVideoType::GameOverSkip, [&] { called = true; }, [&](bool) { called = true; }));
        EXPECT_EQ(ShellCalls("PlayGetFreeRewardVideo"), 0u);
        const auto tips = TipTexts();
        ASSERT_FALSE(tips.empty());
        EXPECT_EQ(tips.back(), LocalizationSetting::GetString(c.tipKey));
        EXPECT_FALSE(tips.back().empty()) << "the tip has a text";
        EXPECT_EQ(TrackedAds().back(), (Tracked{"rewardedVideo", "3", "2", c.reason}));
        // A late native close (of nothing) does not reach the refused request's callbacks.
        shell->events().OnGetFreeRewardVideoClose.Raise("GameOverSkip", false);
        EXPECT_FALSE(called) << "the refused request's callbacks never run";
    }
}

TEST_F(AdsManagerTest, AdvertClicksAreTrackedByKind) {
    Advance(16);
    RequestInterstitial(EInterstitialType::GameWinReplay);
    ASSERT_TRUE(AdsManager::ShowRewardAds(ERewardVideoType::GameOverMoreCoin, nullptr, nullptr));
    const std::size_t before = TrackedAds().size();
    // Neither advert has started, so the origins come from the requests: 4 from GameWinReplay and
    // 8 from GameOverMoreCoin. Codes 1, 2 and 3 stand for banner, interstitial and rewarded video,
    // while 5, 0 and 99 track nothing.
    for (int action : {1, 2, 3, 5, 0, 99}) shell->events().onAdsClick.Raise(action);
    auto tracked = TrackedAds();
    tracked.erase(tracked.begin(), tracked.begin() + static_cast<std::ptrdiff_t>(before));
    EXPECT_EQ(tracked, (std::vector<Tracked>{{"banner", "4", "1", ""},
                                             {"interstitial", "4", "4", ""},
                                             {"rewardedVideo", "4", "8", ""}}))
        << "unknown action codes are ignored";
}

TEST_F(AdsManagerTest, InitTwiceSubscribesOnceAndTheSceneLoadHookRunsOnce) {
    // SetUp has already called Init, so this is the second call; with a double subscription the
    // one advert below would track four events instead of two.
    AdsManager::Init();
    Advance(16);
    PlayOneInterstitial(EInterstitialType::GameWin);
    EXPECT_EQ(TrackedAds().size(), 2u) << "one start and one stop, not two of each";
    EXPECT_EQ(ShellCalls("StartBanner"), 1u);

    engine::Object* app = Engine().world().CreateObject("App");
    // A scene load would otherwise remove the object; keeping it lets its component live through
    // both loads below.
    Engine().world().DontDestroyOnLoad(app);
    app->AddComponent<AdsManager>();
    int runs = 0;
    // The hook holds a reference to a local, so it must not run after this test ends; the first
    // load uses it up and the second leaves the count at 1.
    AdsManager::OnSceneLoadAds = [&runs] { ++runs; };
    WriteScene("Empty");
    ASSERT_TRUE(Engine().scenes().LoadSceneNow("Empty"));
    ASSERT_TRUE(Engine().scenes().LoadSceneNow("Empty"));
    EXPECT_EQ(runs, 1);
}

TEST_F(AdsManagerTest, TheNativeViewsShowOnlyWhenReachableAndReady) {
    engine::Object* holder = Engine().world().CreateObject("CrossPromo");
    holder->AddComponent<CrossPromoView>();
    engine::Object* place = Engine().world().CreateObject("Placement", &UIManager::Instance()->m_RootOther->transform());
    auto* rect = place->AddComponent<engine::RectTransform>();
    rect->SetAnchoredPosition({0, 128});
    const engine::Transform& anchor = place->transform();
    const auto placement = static_cast<ENativeType>(0);
    const auto cross = static_cast<ECrossType>(0);

    shell->answers.network = false;
    AdsManager::ShowNative(placement, rect, &anchor, &anchor, &anchor, "#ffffff");
    EXPECT_EQ(TrackedAds().back(), (Tracked{"native", "3", "0", "NetworkNotReachable"}));
    shell->answers.network = true;
    shell->answers.crossPromoReady = false;
    AdsManager::ShowCross(cross, rect, &anchor, &anchor, &anchor);
    EXPECT_EQ(TrackedAds().back(), (Tracked{"showCross", "3", "0", "NotReady"}));
    EXPECT_TRUE(shell->CallsNamed("ShowCrossPromo").empty());

    shell->answers.crossPromoReady = true;
    AdsManager::ShowNative(placement, rect, &anchor, &anchor, &anchor, "#ffffff");
    ASSERT_EQ(shell->CallsNamed("ShowCrossPromo").size(), 1u);
    const auto args = shell->CallsNamed("ShowCrossPromo")[0].args;
    // An anchored x of 0 is sent as 0.5, so x is shifted by half the width; the y of 128 is sent
    // as 0.1.
    EXPECT_EQ(args[0], "0.5") << "the anchored x against the canvas width";
    EXPECT_EQ(args[1], "0.1") << "the anchored y against the canvas height";
    EXPECT_EQ(args[5], "true") << "the feed view";
    EXPECT_EQ(args[6], "#ffffff");
    EXPECT_TRUE(AdsManager::b_NativeIsOpening);
    EXPECT_EQ(TrackedAds().back(), (Tracked{"native", "1", "0", ""}));

    // While the native view is open, the start of a feed list is taken as its own and hides
    // nothing; after HideNative the same event does hide. That makes the two hide calls counted
    // below, one from HideNative and one from the event.
    shell->events().OnFeedListStart.Raise();
    EXPECT_TRUE(shell->CallsNamed("HideCrossPromo").empty()) << "our own feed view is open";
    AdsManager::HideNative();
    EXPECT_FALSE(AdsManager::b_NativeIsOpening);
    shell->events().OnFeedListStart.Raise();
    EXPECT_EQ(shell->CallsNamed("HideCrossPromo").size(), 2u) << "hidden by us, then for a feed list not ours";

    AdsManager::ShowCross(cross, rect, &anchor, &anchor, &anchor);
    ASSERT_EQ(shell->CallsNamed("ShowCrossPromo").size(), 2u);
    // Cross and native views go through the same shell call; the sixth argument tells them apart,
    // true for native and false for cross.
    EXPECT_EQ(shell->CallsNamed("ShowCrossPromo")[1].args[5], "false");
    EXPECT_TRUE(AdsManager::b_CrossIsOpening);
    AdsManager::HideCross();
    EXPECT_FALSE(AdsManager::b_CrossIsOpening);
}

}  // namespace
}  // namespace rv
