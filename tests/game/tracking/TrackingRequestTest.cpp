// Requests of the tracking client as the service receives them over HTTPS: bodies byte for byte,
// signatures, batches, and what happens to a request that fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/net/Md5.h"
#include "game/tracking/TrackingFixture.h"
#include "telemetry/KRVBrokenNetworkLog.h"
#include "telemetry/KorvathDeviceInfo.h"

namespace tracking_testing {
namespace {

using rv::KorvathHelper;

// Sends events through the client to a local HTTPS server and checks the requests that server
// recorded. TrackJust builds a request of its own at once; Track adds to a batch that is sent
// after two seconds, which is 120 frames here. While a batch is in flight, new events gather in
// WaitingBatch() and become the pending batch when it is done. Deliver lets the requests finish,
// so Posts() is read after it. The tests steer the outcome through the fixture's clock, status and
// silent flag.
class TrackingRequestTest : public TrackingFixture {};

TEST_F(TrackingRequestTest, AnImmediateEventIsOneSignedRequestWithMembersInOrder) {
    Init();
    KorvathHelper::TrackJust("getItem", {"skin_01", 2});
    Deliver();

    const auto posts = Posts();
    ASSERT_EQ(posts.size(), 1u);
    const auto& r = posts[0];
    EXPECT_EQ(r.target, std::string("/v1/track/") + kAppId);
    EXPECT_EQ(r.Header("Content-Type"), "application/json");
    // The number 2 arrives as the text "2", and parameters get the names v1, v2 by position. The
    // whole body is compared as text because the signature covers its exact bytes.
    EXPECT_EQ(
        r.body,
        BodyHead() + EventText("getItem", kStartUnix, 1, ",\"v1\":\"skin_01\",\"v2\":\"2\"", 1001) + "]}");
    // The signature is the MD5 of the body followed directly by the key, in hex, so a body that is
    // rebuilt differently no longer matches it.
    EXPECT_EQ(r.Header("sign"), engine::Md5::Hex(r.body + kKey));
}

TEST_F(TrackingRequestTest, OptionalIdsAreLeftOutWhenEmpty) {
    rv::DeploySettings d = rv::DeploySettings::Current();
    d.socialAppId.clear();
    d.attributionToken.clear();
    rv::DeploySettings::SetCurrent(d);
    Init();
    KorvathHelper::TrackJust("cheat");
    Deliver();

    ASSERT_EQ(Posts().size(), 1u);
    // Spelled out rather than taken from BodyHead(), since the two cleared ids must be missing:
    // the member names too, not just the values.
    EXPECT_EQ(Posts()[0].body, std::string("{\"$uid\":\"") + kDeviceId +
                                   "\",\"$client\":\"Android\",\"$timezone\":\"GMT+08:00\",\"$events\":[" +
                                   EventText("cheat", kStartUnix, 1, "", 1001) + "]}");
}

TEST_F(TrackingRequestTest, TimeIsRoundedToTheNearestSecond) {
    now = FromUnix(kStartUnix + 0.6);
    Init();
    KorvathHelper::Track("cheat");
    now = FromUnix(kStartUnix + 10.4);
    KorvathHelper::Track("cheat");
    const auto events = BatchEvents(KorvathHelper::PendingBatch());
    ASSERT_EQ(events.size(), 2u);
    // 0.6 s past the second rounds up to +1, and 10.4 s rounds down to +10; cutting the fraction
    // off would give +0 for the first.
    EXPECT_EQ(events[0]["$time"], kStartUnix + 1);
    EXPECT_EQ(events[1]["$time"], kStartUnix + 10);
}

TEST_F(TrackingRequestTest, TimezoneFollowsTheUtcOffset) {
    struct Case {
        std::chrono::seconds offset;
        const char* text;
    };
    // Minutes share the sign of the hours: -3h - 30min is "GMT-03:30". Hours and minutes are
    // padded to two digits, and zero gets a plus sign.
    const Case cases[] = {{8h, "GMT+08:00"},         {0s, "GMT+00:00"},   {-3h - 30min, "GMT-03:30"},
                          {5h + 45min, "GMT+05:45"}, {-10h, "GMT-10:00"}, {14h, "GMT+14:00"}};
    Init();
    for (const Case& c : cases) {
        // The zone holds for one pass of the loop, and Deliver runs after the last. The six texts
        // come out different because the zone is read inside TrackJust; read at delivery they
        // would share one zone.
        rv::GameClock::ScopedTimeZone fixed(c.offset, "X");
        KorvathHelper::TrackJust("cheat");
    }
    Deliver();
    const auto posts = Posts();
    ASSERT_EQ(posts.size(), std::size(cases));
    std::vector<std::string> zones;
    for (const auto& r : posts) zones.push_back(Parse(r.body)["$timezone"]);
    for (const Case& c : cases) {
        EXPECT_NE(std::find(zones.begin(), zones.end(), c.text), zones.end()) << c.text;
    }
}

TEST_F(TrackingRequestTest, AConsentRegionUserWithoutAnalyticsIsSentUnderTheEngineId) {
    struct Case {
        int euUser;
        bool analytics;
        bool engineId;
    };
    // Both conditions are needed: consent region and analytics refused. With (1, true) or (0,
    // false) the device id stays.
    const Case cases[] = {{0, true, false}, {1, true, false}, {0, false, false}, {1, false, true}};
    Init();
    for (const Case& c : cases) {
        rv::GameData::SetGDPR_EUUser(c.euUser);
        rv::GameData::SetGDPR_Analytics(c.analytics);
        KorvathHelper::Track("cheat");
        const auto pending = KorvathHelper::PendingBatch();
        harness->Step(120);
        ASSERT_TRUE(KorvathHelper::IsSending());
        Deliver();
        const auto posts = Posts();
        ASSERT_FALSE(posts.empty());
        const std::string& body = posts.back().body;
        const engine::Json j = Parse(body);
        // The id must be the first member. The check relies on the parsed object keeping the order
        // of the text, since sorted by name "$client" would come before "$uid".
        const std::string first = j.begin().key();
        SCOPED_TRACE(body);
        if (c.engineId) {
            EXPECT_EQ(first, "uid");
            EXPECT_EQ(j["uid"], rv::KorvathDeviceInfo::EngineDeviceId());
            EXPECT_NE(j["uid"], kDeviceId);
            EXPECT_FALSE(j.contains("$uid"));
        } else {
            EXPECT_EQ(first, "$uid");
            EXPECT_EQ(j["$uid"], kDeviceId);
        }
        // Takes the body's own head up to and including "$events":[, which is 11 characters long,
        // and adds the batch text read before sending. Equality means that the choice of id left
        // the events untouched.
        EXPECT_EQ(body, body.substr(0, body.find("\"$events\":[") + 11) + pending + "]}");
    }
    const std::string id = rv::KorvathDeviceInfo::EngineDeviceId();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
}

TEST_F(TrackingRequestTest, ABatchIsCollectedForTwoSecondsAndSentOnce) {
    Init();
    KorvathHelper::Track("getItem", {"pet_cat", 11});
    KorvathHelper::Track("itemPopup", {0, "", 6});
    // At 60 frames a second, 119 frames fall one short of two seconds and the next Step completes
    // them.
    harness->Step(119);
    EXPECT_FALSE(KorvathHelper::IsSending());
    EXPECT_EQ(http().inFlight(), 0u);
    harness->Step();
    EXPECT_TRUE(KorvathHelper::IsSending());
    // Collected while the batch is in flight: the next batch.
    KorvathHelper::Track("cheat");
    EXPECT_EQ(KorvathHelper::WaitingBatch(), EventText("cheat", kStartUnix, 3, "", 1001));
    Deliver();

    ASSERT_EQ(Posts().size(), 1u);
    EXPECT_EQ(
        Posts()[0].body,
        BodyHead() + EventText("getItem", kStartUnix, 1, ",\"v1\":\"pet_cat\",\"v2\":\"11\"", 1001) + "," +
            EventText("itemPopup", kStartUnix, 2, ",\"v1\":\"0\",\"v2\":\"\",\"v3\":\"6\"", 1001) + "]}");
    EXPECT_FALSE(KorvathHelper::IsSending());
    // The event that waited has moved to the pending batch with its number 3, and goes out by the
    // batch timer like the first batch.
    EXPECT_EQ(KorvathHelper::PendingBatch(), EventText("cheat", kStartUnix, 3, "", 1001));
    EXPECT_EQ(KorvathHelper::WaitingBatch(), "");

    harness->Step(120);
    Deliver();
    ASSERT_EQ(Posts().size(), 2u);
    EXPECT_EQ(Posts()[1].body, BodyHead() + EventText("cheat", kStartUnix, 3, "", 1001) + "]}");
    EXPECT_EQ(KorvathHelper::PendingBatch(), "");
}

TEST_F(TrackingRequestTest, TheBatchTimerRunsOnUnscaledTime) {
    Init();
    harness->engine().time().timeScale = 0.0f;  // game time stopped, as while an advert shows
    KorvathHelper::Track("cheat");
    // With timeScale at 0 scaled time stands still, so a timer on it would not come due however
    // many frames ran.
    harness->Step(120);
    EXPECT_TRUE(KorvathHelper::IsSending());
    harness->engine().time().timeScale = 1.0f;
    Deliver();
    EXPECT_EQ(Posts().size(), 1u);
}

TEST_F(TrackingRequestTest, AnswersDecideWhetherARequestIsPostedAgain) {
    struct Case {
        int status;
        int posts;
        bool errorLogged;
    };
    const Case cases[] = {{200, 1, false}, {503, 2, false}, {500, 2, false}, {599, 2, false},
                          {404, 1, false}, {400, 1, false}, {302, 1, false}};
    Init();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        status = c.status;
        // The server's record grows over the cases, so a case is judged by the posts added since
        // this count.
        const std::size_t before = Posts().size();
        KorvathHelper::TrackJust("cheat");
        Deliver();
        const auto posts = Posts();
        ASSERT_EQ(posts.size() - before, static_cast<std::size_t>(c.posts));
        for (std::size_t i = before; i < posts.size(); ++i) EXPECT_EQ(posts[i].body, posts[before].body);
    }
}

TEST_F(TrackingRequestTest, ABatchAnswered503IsPostedTwiceThenKeptOfflineUntilTheCollectorTakesIt) {
    status = 503;
    Init();
    KorvathHelper::Track("cheat");
    harness->Step(120);
    Deliver();
    const auto posts = Posts();
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[0].body, posts[1].body);
    EXPECT_EQ(posts[0].Header("sign"), posts[1].Header("sign"));
    EXPECT_FALSE(KorvathHelper::IsSending());
    EXPECT_EQ(KorvathHelper::PendingBatch(), "");
    EXPECT_EQ(log.Count(engine::LogType::Warning, "given up after 2 attempts"), 1);
    ASSERT_EQ(rv::KRVBrokenNetworkLog::Instance()->Count(), 1u);
    // The batch went to the store as the full body that was posted, so the later resend can repeat
    // it byte for byte.
    EXPECT_EQ(rv::KRVBrokenNetworkLog::Instance()->Entries().front(), posts[0].body);

    status = 200;
    harness->StepSeconds(rv::KRVBrokenNetworkLog::kRefusedGap + 2.0);
    Deliver();
    EXPECT_EQ(rv::KRVBrokenNetworkLog::Instance()->Count(), 0u);
    // At least 3, not exactly 3, because a transfer that has to be repeated adds a post; the last
    // one must still be the same body.
    ASSERT_GE(Posts().size(), 3u);
    EXPECT_EQ(Posts().back().body, posts[0].body) << "the same events, taken in the end";
}

TEST_F(TrackingRequestTest, AFirstSendStillUnansweredWhenTheRunEndsIsKeptForTheNextStart) {
    silent = true;
    Init();
    KorvathHelper::TrackJust("cheat");
    harness->Step();
    ASSERT_EQ(http().inFlight(), 1u);
    // Checked so that the entry found after the restart must come from the end of the run: until
    // then the request is in flight and not in the store.
    ASSERT_EQ(rv::KRVBrokenNetworkLog::Instance()->Count(), 0u);
    NewRun();
    silent = false;
    Init();
    ASSERT_NE(rv::KRVBrokenNetworkLog::Instance(), nullptr);
    const auto& entries = rv::KRVBrokenNetworkLog::Instance()->Entries();
    const bool kept = std::any_of(entries.begin(), entries.end(),
                                  [](const std::string& e) { return e.find("\"cheat\"") != std::string::npos; });
    EXPECT_TRUE(kept);
}

TEST_F(TrackingRequestTest, ARequestThatIsNeverAnsweredIsTriedTwiceAfterTimeOuts) {
    silent = true;
    KorvathHelper::SetRequestTimeOut(0.3);
    Init();
    KorvathHelper::Track("cheat");
    harness->Step(120);
    ASSERT_TRUE(KorvathHelper::IsSending());
    Deliver();
    const auto posts = Posts();
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[0].body, posts[1].body);
    EXPECT_FALSE(KorvathHelper::IsSending());
    EXPECT_EQ(log.Count(engine::LogType::Warning, "given up after 2 attempts"), 1);
}

TEST_F(TrackingRequestTest, AServerErrorTextIsLoggedAndNotRetried) {
    auto texting = std::make_unique<net_testing::TestHttpsServer>(certificate, [](const auto&) {
        net_testing::TestAnswer a;
        a.body = "bad sign";
        return a;
    });
    Deploy(texting->Url(""));
    Init();
    KorvathHelper::TrackJust("cheat");
    Deliver();
    EXPECT_EQ(texting->requests().size(), 1u);
    EXPECT_EQ(log.Count(engine::LogType::Error, "the tracking service reported: bad sign"), 1);
    // Ends the game while the local server still exists: texting is destroyed when this function
    // returns, before the fixture's own members are.
    harness.reset();
}

TEST_F(TrackingRequestTest, GoingToTheBackgroundSendsWhatWasCollectedOnce) {
    Init();
    KorvathHelper::Track("getItem", {"a", 1});
    harness->Step(120);  // the first batch is in flight
    ASSERT_TRUE(KorvathHelper::IsSending());
    KorvathHelper::Track("getItem", {"b", 1});
    // Gives the session a length of five seconds, since a session of 0 s reports no "$session"
    // event.
    Advance(5);
    harness->engine().SetPaused(true);
    Deliver();

    std::vector<std::string> items;
    for (const auto& e : PostedEvents()) {
        if (e["$action"] == "getItem") items.push_back(e["v1"]);
    }
    std::sort(items.begin(), items.end());
    // One of each: the pause must neither send "a" again, which is already in flight, nor leave
    // "b" waiting for its turn.
    EXPECT_EQ(items, (std::vector<std::string>{"a", "b"}));
    const auto actions = PostedActions();
    EXPECT_EQ(std::count(actions.begin(), actions.end(), "background"), 1);
    EXPECT_EQ(std::count(actions.begin(), actions.end(), "$session"), 1);
    EXPECT_EQ(KorvathHelper::PendingBatch(), "");
    EXPECT_EQ(KorvathHelper::WaitingBatch(), "");
}

TEST_F(TrackingRequestTest, GoingToTheBackgroundSendsTheBatchAtOnce) {
    Init();
    KorvathHelper::Track("getItem", {"a", 1});
    harness->Step(10);
    harness->engine().SetPaused(true);
    EXPECT_TRUE(KorvathHelper::IsSending());
    Deliver();
    const auto actions = PostedActions();
    EXPECT_EQ(std::count(actions.begin(), actions.end(), "getItem"), 1);
}

TEST_F(TrackingRequestTest, EightParametersAreSentANinthDropsTheEvent) {
    Init();
    KorvathHelper::Track("getItem", {1, 2, 3, 4, 5, 6, 7, 8});
    KorvathHelper::Track("itemPopup", {1, 2, 3, 4, 5, 6, 7, 8, 9});
    KorvathHelper::TrackJust("itemPopup", {1, 2, 3, 4, 5, 6, 7, 8, 9});
    // Both nine-parameter calls, collected and immediate, are refused whole rather than cut to
    // eight, so one event remains and the warning below counts 2.
    const auto events = BatchEvents(KorvathHelper::PendingBatch());
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["$action"], "getItem");
    EXPECT_EQ(events[0]["v8"], "8");
    EXPECT_EQ(log.Count(engine::LogType::Warning, "\"itemPopup\" has 9 parameters"), 2);
    EXPECT_EQ(http().inFlight(), 0u);
    // A dropped event takes no sequence number.
    KorvathHelper::Track("cheat");
    EXPECT_EQ(BatchEvents(KorvathHelper::PendingBatch())[1]["$seq"], 2);
}

TEST_F(TrackingRequestTest, EventsBeforeInitAreDroppedWithAWarning) {
    KorvathHelper::Track("cheat");
    KorvathHelper::TrackJust("cheat");
    KorvathHelper::LevelStart(rv::LevelStartType::MainStart);
    EXPECT_EQ(log.Count(engine::LogType::Warning, "KorvathHelper is not initialised"), 3);
    EXPECT_FALSE(KorvathHelper::IsInited());
    Init();
    EXPECT_TRUE(KorvathHelper::IsInited());
    // The dropped events are not saved up for later: the batch is empty once Init has run.
    EXPECT_EQ(KorvathHelper::PendingBatch(), "");
}

TEST_F(TrackingRequestTest, SequenceNumbersWrapAfterAMillion) {
    engine::PlayerPrefs::SetInt(KorvathHelper::kSeqKey, 1000000);
    Init();
    KorvathHelper::Track("cheat");
    KorvathHelper::Track("cheat");
    KorvathHelper::Track("cheat");
    const auto events = BatchEvents(KorvathHelper::PendingBatch());
    ASSERT_EQ(events.size(), 3u);
    // 1000000 is still a valid number; the one after it is 1. The stored value is the next number
    // to give out, so after 1000000, 1 and 2 it is 3.
    EXPECT_EQ(events[0]["$seq"], 1000000);
    EXPECT_EQ(events[1]["$seq"], 1);
    EXPECT_EQ(events[2]["$seq"], 2);
    harness->Step();
    EXPECT_EQ(Stored(KorvathHelper::kSeqKey)->i, 3);

    // A stored number past the limit starts again at 1 too.
    NewRun();
    engine::PlayerPrefs::SetInt(KorvathHelper::kSeqKey, 1000007);
    Init();
    KorvathHelper::Track("cheat");
    EXPECT_EQ(BatchEvents(KorvathHelper::PendingBatch())[0]["$seq"], 1);
}

TEST_F(TrackingRequestTest, SequenceNumbersAreStoredByTheEndOfTheFrameAndOnQuit) {
    Init();
    KorvathHelper::Track("cheat");
    KorvathHelper::Track("cheat");
    harness->Step();
    EXPECT_EQ(Stored(KorvathHelper::kSeqKey)->i, 3);
    KorvathHelper::Track("cheat");
    harness->engine().BroadcastQuit();
    // The third cheat took 3 and the quit's background event 4, which leaves 5 as the next number.
    EXPECT_EQ(Stored(KorvathHelper::kSeqKey)->i, 5);  // the quit's own events counted too
    Deliver();

    NewRun();
    Init();
    KorvathHelper::Track("cheat");
    EXPECT_EQ(BatchEvents(KorvathHelper::PendingBatch())[0]["$seq"], 5);
}

TEST_F(TrackingRequestTest, QuittingReportsTheBackgroundAndTheRequestsAreWaitedFor) {
    Init();
    KorvathHelper::TriggerAppStartEvent();
    Deliver();
    KorvathHelper::Track("getItem", {"a", 1});
    // The clock moves 30 s after the start, and that length is reported in v1 of both "background"
    // and "$session".
    Advance(30);
    harness->engine().BroadcastQuit();
    Deliver();
    std::vector<std::string> actions = PostedActions();
    std::sort(actions.begin(), actions.end());  // requests in flight together arrive in any order
    EXPECT_EQ(actions, (std::vector<std::string>{"$login", "$session", "background", "getItem"}));
    for (const auto& e : PostedEvents()) {
        if (e["$action"] == "background" || e["$action"] == "$session") {
            EXPECT_EQ(e["v1"], "30");
        }
    }
    EXPECT_EQ(Stored(KorvathHelper::kSessionOverKey)->s, std::to_string(kStartUnix + 30));

    // A pause before the quit has already reported the background.
    NewRun();
    Init();
    harness->engine().SetPaused(true);
    harness->engine().BroadcastQuit();
    Deliver();
    // The posts of the first run are still in the server's record, so the count is compared with
    // the earlier one.
    EXPECT_EQ(PostedActions().size(), actions.size() + 1);  // one "background", no "$session" (0 s)
}

}  // namespace
}  // namespace tracking_testing
