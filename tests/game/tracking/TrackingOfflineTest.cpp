// The offline store: what goes in while there is no network, its stored text, and the resend when the
// network is back.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "game/tracking/TrackingFixture.h"
#include "telemetry/KRVBrokenNetworkLog.h"

namespace tracking_testing {
namespace {

using rv::KorvathHelper;
using rv::KRVBrokenNetworkLog;

// Takes the tracking client offline and compares what the store holds in memory, its text in the
// preferences and the bodies the test server received. A usual test runs Init, GoOffline, some
// events and a Step, which performs the deferred write. It then brings the network back, waits in
// StepUntilResending and calls Deliver so that the requests finish. An accepted entry leaves
// memory before it leaves the text, so another Step comes before the text is checked. NewRun
// followed by Init is a restart that reads the stored text again.
class TrackingOfflineTest : public TrackingFixture {
protected:
    void GoOffline() {
        shell->answers.network = false;
        shell->answers.wifi = false;
    }
    // An entry is written with a separator after it, so counting separators counts entries:
    // "a+++b+++" gives 2. The search goes on three characters further, so the same plus signs are
    // not counted twice. The "(none)" of an unwritten store gives 0.
    std::size_t StoredCount() {
        const std::string text = StoredText();
        std::size_t n = 0;
        for (std::size_t at = text.find("+++"); at != std::string::npos; at = text.find("+++", at + 3)) ++n;
        return n;
    }
    // Keeps two states apart: "(none)" means the key has no value yet, an empty string means that
    // an emptied store was written.
    std::string StoredText() {
        auto e = Stored(KRVBrokenNetworkLog::kStoreKey);
        return e ? e->s : std::string("(none)");
    }
    // Steps until the store hands entries back (the network's return is noticed within a second of
    // the last look that found none); true when it did.
    bool StepUntilResending() {
        KRVBrokenNetworkLog* store = KRVBrokenNetworkLog::Instance();
        // The limit is on the engine's real-time clock, and <= lets one more frame run at the
        // limit itself. The loop ends in the frame that hands entries out, so a caller can check
        // Sending() before Deliver finishes the requests.
        const double until = harness->engine().time().realtimeSinceStartup + KRVBrokenNetworkLog::kOfflineAskGap;
        while (store->Sending() == 0 && harness->engine().time().realtimeSinceStartup <= until) harness->Step();
        return store->Sending() > 0;
    }
    int ReachabilityAsks() const { return static_cast<int>(shell->CallsNamed("IsNetworkAvailable").size()); }
};

TEST_F(TrackingOfflineTest, EventsMadeOfflineAreStoredAndResentByALaterRun) {
    Init();
    GoOffline();
    KorvathHelper::Track("getItem", {"skin_02", 1});
    KorvathHelper::TrackJust("cheat");
    harness->Step();
    EXPECT_EQ(http().inFlight(), 0u);
    const std::string first =
        EventText("getItem", kStartUnix, 1, ",\"v1\":\"skin_02\",\"v2\":\"1\"", 1001, "4G");
    const std::string second = EventText("cheat", kStartUnix, 2, "", 1001, "4G");
    EXPECT_EQ(StoredText(), first + "+++" + second + "+++");

    // Ending the run counts as going to the background: its event is stored too.
    NewRun();
    const std::string third =
        EventText("background", kStartUnix, 3, ",\"v1\":\"0\",\"v2\":\"0\"", 1001, "4G");
    EXPECT_EQ(StoredText(), first + "+++" + second + "+++" + third + "+++");
    Init();
    ASSERT_NE(KRVBrokenNetworkLog::Instance(), nullptr);
    EXPECT_EQ(KRVBrokenNetworkLog::Instance()->Count(), 3u);
    KorvathHelper::Track("cheat");  // online again: the numbers go on
    // The restart continues at 4. This event waits in a batch, and the batch is not due within the
    // single Step below, so it does not appear among the three posts.
    EXPECT_EQ(BatchEvents(KorvathHelper::PendingBatch())[0]["$seq"], 4);
    harness->Step();
    Deliver();
    std::vector<std::string> bodies;
    for (const auto& r : Posts()) bodies.push_back(r.body);
    // Requests in flight together can arrive in any order, so both lists are sorted before they
    // are compared. The head and the closing "]}" are added at the resend, with one request for
    // each stored event.
    std::sort(bodies.begin(), bodies.end());
    std::vector<std::string> expected = {BodyHead() + first + "]}", BodyHead() + second + "]}",
                                         BodyHead() + third + "]}"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(bodies, expected);
    harness->Step();  // accepted in the delivery: written at the end of the next frame
    EXPECT_EQ(StoredText(), "");
    EXPECT_EQ(KRVBrokenNetworkLog::Instance()->Count(), 0u);
}

TEST_F(TrackingOfflineTest, ABatchThatFindsNoNetworkIsStoredWholeAndResentAsItsEvents) {
    Init();
    KorvathHelper::Track("getItem", {"a", 1});
    KorvathHelper::Track("getItem", {"b", 2});
    const std::string events = KorvathHelper::PendingBatch();
    GoOffline();
    harness->Step(120);
    EXPECT_FALSE(KorvathHelper::IsSending());
    EXPECT_EQ(KorvathHelper::PendingBatch(), "");
    // One separator for two events: the batch is a single entry and already a complete body. The
    // resend below therefore posts it unchanged, unlike a bare event, which still needs its head.
    EXPECT_EQ(StoredText(), BodyHead() + events + "]}+++");

    shell->answers.network = true;
    shell->answers.wifi = true;
    ASSERT_TRUE(StepUntilResending());
    Deliver();
    ASSERT_EQ(Posts().size(), 1u);
    EXPECT_EQ(Posts()[0].body, BodyHead() + events + "]}");
    harness->Step();
    EXPECT_EQ(StoredText(), "");
}

TEST_F(TrackingOfflineTest, ARequestTheEngineCannotStartForLackOfNetworkIsStored) {
    Init();
    http().SetNetworkAvailable(false);  // the shell still reports a network
    KorvathHelper::TrackJust("cheat");
    Deliver();
    EXPECT_EQ(KRVBrokenNetworkLog::Instance()->Count(), 1u);
    GoOffline();
    harness->Step();
    // The event was made while the shell still reported a network, so its text lacks the "4G" of
    // events made after GoOffline. It had already gone to the sending side, so the whole body is
    // stored.
    EXPECT_EQ(StoredText(), BodyHead() + EventText("cheat", kStartUnix, 1, "", 1001) + "]}+++");
    EXPECT_EQ(KRVBrokenNetworkLog::Instance()->Count(), 1u);
}

TEST_F(TrackingOfflineTest, FiveEntriesAtATimeGoOutAndEachLeavesWhenAccepted) {
    Init();
    GoOffline();
    for (int i = 0; i < 12; ++i) KorvathHelper::TrackJust("getItem", {i});
    harness->Step();
    shell->answers.network = true;
    ASSERT_TRUE(StepUntilResending());
    KRVBrokenNetworkLog* store = KRVBrokenNetworkLog::Instance();
    EXPECT_EQ(store->Sending(), 5u);
    EXPECT_EQ(store->Count(), 12u) << "handed out, not yet accepted: still stored";
    std::size_t most = 0;
    // A transfer that fails on a loaded machine is tried again after the refused gap: room for that.
    const int frames = static_cast<int>(3 * KRVBrokenNetworkLog::kRefusedGap * 60);
    for (int i = 0; i < frames && store->Count() > 0; ++i) {
        harness->Step();
        // Read between Step, which hands entries out, and Deliver, which finishes them; after
        // Deliver the peak would be missed.
        most = std::max(most, store->Sending());
        Deliver();
    }
    EXPECT_LE(most, 5u);
    EXPECT_EQ(store->Count(), 0u);
    std::vector<int> items;
    // Parameters travel as text, so v1 is turned back into a number. A repeated transfer can
    // arrive twice, hence the duplicates are removed before the 12 items, 0 to 11, are counted.
    for (const auto& e : PostedEvents()) items.push_back(std::stoi(e["v1"].get<std::string>()));
    std::sort(items.begin(), items.end());
    items.erase(std::unique(items.begin(), items.end()), items.end());
    EXPECT_EQ(items.size(), 12u) << "every entry arrived";
    harness->Step();
    EXPECT_EQ(StoredText(), "");
}

TEST_F(TrackingOfflineTest, AcceptedEntriesAreWrittenOnceASecondAndWhenTheQueueEmpties) {
    Init();
    GoOffline();
    KRVBrokenNetworkLog* store = KRVBrokenNetworkLog::Instance();
    for (int i = 0; i < 400; ++i) store->AddNewLog(EventText("cheat", kStartUnix, i, "", 1001));
    harness->Step();
    ASSERT_EQ(StoredCount(), 400u);
    shell->answers.network = true;
    ASSERT_TRUE(StepUntilResending());
    Deliver();
    EXPECT_EQ(store->Count(), 395u);
    EXPECT_EQ(StoredCount(), 400u);  // accepted, not yet written: a kill now would send them twice
    for (int i = 0; i < 60; ++i) {
        harness->Step();
        Deliver();
    }
    EXPECT_LT(StoredCount(), 400u);
    // The text may lag behind memory and still list accepted entries, but fewer separators than
    // entries in memory would mean that a waiting entry is lost on a kill.
    EXPECT_GE(StoredCount(), store->Count());
    harness->engine().SetPaused(true);
    EXPECT_EQ(StoredCount(), store->Count());
    harness->engine().SetPaused(false);
    for (int i = 0; i < 200 && store->Count() > 0; ++i) {
        harness->Step();
        Deliver();
    }
    EXPECT_EQ(store->Count(), 0u);
    harness->Step();
    EXPECT_EQ(StoredText(), "");
}

TEST_F(TrackingOfflineTest, EntriesStayWhileTheCollectorIsDownOrFailingAndArriveWhenItIsBack) {
    Init();
    GoOffline();
    for (int i = 0; i < 7; ++i) KorvathHelper::TrackJust("getItem", {i});
    harness->Step();
    shell->answers.network = true;
    shell->answers.wifi = true;
    KRVBrokenNetworkLog* store = KRVBrokenNetworkLog::Instance();

    // A dead collector (nothing listens), then one that answers 503: nothing leaves the store, and it
    // waits between tries instead of sending every frame.
    NewRun();
    // The address is set between NewRun and Init, so the new run starts with it and its
    // connections are refused.
    Deploy("https://127.0.0.1:1");
    Init();
    store = KRVBrokenNetworkLog::Instance();
    ASSERT_EQ(store->Count(), 8u);  // and the quit's "background"
    harness->StepSeconds(2.0 * KRVBrokenNetworkLog::kRefusedGap);
    Deliver();
    EXPECT_EQ(store->Count(), 8u) << "a refused connection keeps every entry";
    EXPECT_TRUE(Posts().empty());

    NewRun();
    Deploy(server->Url(""));
    status = 503;
    Init();
    store = KRVBrokenNetworkLog::Instance();
    ASSERT_EQ(store->Count(), 9u);
    // Five entries posted twice make 10 posts a round, so the bounds below allow one or two rounds
    // in one and a half gaps.
    harness->StepSeconds(1.5 * KRVBrokenNetworkLog::kRefusedGap);
    Deliver();
    EXPECT_EQ(store->Count(), 9u) << "a 503 after its retry keeps every entry";
    const std::size_t failing = Posts().size();
    EXPECT_GE(failing, 10u);  // five entries, each tried twice, at least once
    EXPECT_LE(failing, 20u) << "no burst of sends while the collector fails";

    status = 200;
    for (int i = 0; i < 2000 && store->Count() > 0; ++i) {
        harness->Step();
        Deliver();
    }
    EXPECT_EQ(store->Count(), 0u);
    std::vector<int> items;
    for (const auto& e : PostedEvents()) {
        if (e["$action"] == "getItem") items.push_back(std::stoi(e["v1"].get<std::string>()));
    }
    std::sort(items.begin(), items.end());
    // The server also recorded the posts it answered with 503, so an item shows up several times.
    // Without removing duplicates the list would not equal 0 to 6.
    items.erase(std::unique(items.begin(), items.end()), items.end());
    EXPECT_EQ(items, (std::vector<int>{0, 1, 2, 3, 4, 5, 6})) << "every event arrived";
}

TEST_F(TrackingOfflineTest, OfflineReachabilityIsAskedOnceASecondAndOnlyWhileEntriesWait) {
    Init();
    harness->Step(10);
    const int idle = ReachabilityAsks();
    harness->StepSeconds(2.0);
    EXPECT_EQ(ReachabilityAsks(), idle) << "nothing waits: nothing to ask";

    GoOffline();
    KorvathHelper::TrackJust("cheat");
    harness->Step();
    // Taken after the frame that stored the event, so asks made in storing it are not counted.
    const int stored = ReachabilityAsks();
    harness->StepSeconds(3.0);
    const int asks = ReachabilityAsks() - stored;
    EXPECT_GE(asks, 2);
    EXPECT_LE(asks, 4) << "asked about once a second, not each of the 180 frames";
    EXPECT_EQ(KRVBrokenNetworkLog::Instance()->Count(), 1u);

    shell->answers.network = true;
    ASSERT_TRUE(StepUntilResending());
    Deliver();
    EXPECT_EQ(KRVBrokenNetworkLog::Instance()->Count(), 0u);
    EXPECT_EQ(Posts().size(), 1u);
}

TEST_F(TrackingOfflineTest, TheStoreKeepsTheNewest3000Entries) {
    Init();
    GoOffline();
    KRVBrokenNetworkLog* store = KRVBrokenNetworkLog::Instance();
    ASSERT_NE(store, nullptr);
    // A char plus a std::string joins text here: 'e' + "0" is "e0". Of the 3002 entries e0 to
    // e3001, the first two are pushed out.
    for (int i = 0; i < 3002; ++i) store->AddNewLog('e' + std::to_string(i));
    EXPECT_EQ(store->Count(), 3000u);
    EXPECT_EQ(store->Entries().front(), "e2");
    EXPECT_EQ(store->Entries().back(), "e3001");
    harness->Step();
    const std::string text = StoredText();
    EXPECT_TRUE(text.starts_with("e2+++e3+++")) << text.substr(0, 40);
    EXPECT_TRUE(text.ends_with("+++e3000+++e3001+++"));

    NewRun();  // its quit stores a "background" event: e2 goes
    Init();
    store = KRVBrokenNetworkLog::Instance();
    EXPECT_EQ(store->Count(), 3000u);
    EXPECT_EQ(store->Entries().front(), "e3");
    EXPECT_EQ(Parse(store->Entries().back())["$action"], "background");
    // The store is still full after the restart, so one more entry drops the oldest: e3 goes and
    // e4 is first.
    store->AddNewLog("latest");
    EXPECT_EQ(store->Entries().front(), "e4");
    EXPECT_EQ(store->Entries().back(), "latest");
}

TEST_F(TrackingOfflineTest, StoredTextIsSplitAtTheSeparatorWithoutEmptyEntries) {
    struct Case {
        const char* stored;
        std::deque<std::string> entries;
    };
    const Case cases[] = {{"", {}},
                          {"a+++", {"a"}},
                          {"a+++b", {"a", "b"}},
                          {"+++a++++++b+++", {"a", "b"}},
                          {"{\"k\":1}+++{\"k\":2}+++", {"{\"k\":1}", "{\"k\":2}"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // The quit in NewRun can write the store's text, so the case's text is set after it, and
        // before Init, which loads it.
        NewRun();
        // Offline, the loaded entries stay put while they are compared; "a" is not JSON and would
        // be dropped at a resend.
        GoOffline();
        engine::PlayerPrefs::SetString(KRVBrokenNetworkLog::kStoreKey, c.stored);
        Init();
        EXPECT_EQ(KRVBrokenNetworkLog::Instance()->Entries(), c.entries);
    }
}

TEST_F(TrackingOfflineTest, TheSeparatorInsideATextCannotSplitItsEntry) {
    Init();
    GoOffline();
    KorvathHelper::Track("getItem", {"x+++y", "++++"});
    harness->Step();
    const std::string text = StoredText();
    ASSERT_TRUE(text.ends_with("+++"));
    // The first separator found is the one that ends the text, so the plus signs inside the two
    // values do not appear there as "+++".
    EXPECT_EQ(text.find("+++"), text.size() - 3);

    NewRun();
    Init();
    ASSERT_EQ(KRVBrokenNetworkLog::Instance()->Count(), 2u);  // and the quit's "background"
    harness->Step();
    Deliver();
    const auto events = PostedEvents();
    const auto item =
        std::find_if(events.begin(), events.end(), [](const auto& e) { return e["$action"] == "getItem"; });
    ASSERT_NE(item, events.end());
    EXPECT_EQ((*item)["v1"], "x+++y");
    EXPECT_EQ((*item)["v2"], "++++");
}

TEST_F(TrackingOfflineTest, AnEntryThatIsNotJsonIsDroppedWithAnError) {
    engine::PlayerPrefs::SetString(KRVBrokenNetworkLog::kStoreKey,
                                   "not json+++" + EventText("cheat", kStartUnix, 9, "", 1001) + "+++");
    Init();
    harness->Step();
    Deliver();
    harness->Step();
    // The bad entry costs no request and does not hold up the one behind it; both are gone from
    // the text in the end.
    EXPECT_EQ(Posts().size(), 1u);
    EXPECT_EQ(log.Count(engine::LogType::Error, "offline entry is not a JSON object"), 1);
    EXPECT_EQ(StoredText(), "");
}

TEST_F(TrackingOfflineTest, TheStoreIsWrittenAtTheEndOfTheFrameAndAtOnceOnPauseAndQuit) {
    Init();
    GoOffline();
    KRVBrokenNetworkLog* store = KRVBrokenNetworkLog::Instance();
    for (int i = 0; i < 10; ++i) store->AddNewLog('a' + std::to_string(i));
    EXPECT_FALSE(Stored(KRVBrokenNetworkLog::kStoreKey).has_value());
    EXPECT_TRUE(store->IsDirty());
    harness->Step();
    EXPECT_FALSE(store->IsDirty());
    EXPECT_EQ(StoredText(), KRVBrokenNetworkLog::Join(store->Entries()));

    store->AddNewLog("paused");
    harness->engine().SetPaused(true);
    // Written at once: the entry added before the pause and the pause's own "background" event.
    EXPECT_EQ(StoredText(), KRVBrokenNetworkLog::Join(store->Entries()));
    ASSERT_EQ(store->Count(), 12u);
    // Entries 0 to 9 are a0 to a9, so "paused" is at 10 and the pause's event follows it at 11.
    EXPECT_EQ(store->Entries()[10], "paused");
    EXPECT_EQ(Parse(store->Entries()[11])["$action"], "background");
    EXPECT_FALSE(store->IsDirty());

    harness->engine().SetPaused(false);
    store->AddNewLog("quit");
    // No Step runs between the new entry and the quit, so the write must come from the quit
    // itself.
    harness->engine().BroadcastQuit();
    EXPECT_NE(StoredText().find("quit+++"), std::string::npos);
    EXPECT_FALSE(store->IsDirty());
    EXPECT_EQ(StoredText(), KRVBrokenNetworkLog::Join(store->Entries()));
}

TEST_F(TrackingOfflineTest, TheStoreIsWrittenWhenItIsDestroyed) {
    Init();
    GoOffline();
    KRVBrokenNetworkLog::Instance()->AddNewLog("last");
    // No frame runs after AddNewLog, so the destruction has to do the outstanding write. Without
    // it "last" would be lost.
    harness->engine().world().DestroyImmediate(&KRVBrokenNetworkLog::Instance()->gameObject());
    EXPECT_EQ(KRVBrokenNetworkLog::Instance(), nullptr);
    EXPECT_FALSE(KorvathHelper::IsInited());
    EXPECT_EQ(StoredText(), "last+++");
}

}  // namespace
}  // namespace tracking_testing
