// The offline store on disk: its deferred writes are committed by pause, quit and the end of a run.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <deque>
#include <string>

#include "engine/core/Engine.h"
#include "game/tracking/TrackingFixture.h"
#include "telemetry/KRVBrokenNetworkLog.h"

namespace tracking_testing {
namespace {

using rv::KRVBrokenNetworkLog;

class TrackingOfflineCommitTest : public TrackingFixture {
protected:
    // The stored text as another connection reads it from the file, while the game's store stays open.
    std::string TextOnDisk() {
        sqlite3* db = nullptr;
        std::string text = "(none)";
        const std::string file = (data.path() / "prefs.db").string();
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* select = nullptr;
            sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &select, nullptr);
            sqlite3_bind_text(select, 1, KRVBrokenNetworkLog::kStoreKey, -1, SQLITE_STATIC);
            if (sqlite3_step(select) == SQLITE_ROW) {
                const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
                text.assign(value, static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
            }
            sqlite3_finalize(select);
        }
        sqlite3_close(db);
        return text;
    }
};

TEST_F(TrackingOfflineCommitTest, PauseQuitAndTheEndOfARunLeaveEveryEntryOnDisk) {
    Init();
    shell->answers.network = false;
    shell->answers.wifi = false;
    KRVBrokenNetworkLog* store = KRVBrokenNetworkLog::Instance();
    ASSERT_NE(store, nullptr);
    constexpr int kEntries = 2000;
    for (int i = 0; i < kEntries; ++i) store->AddNewLog("{\"n\":" + std::to_string(i) + "}");
    harness->Step();  // the end-of-frame write, handed to the writer thread

    store->AddNewLog("paused");
    harness->engine().SetPaused(true);
    EXPECT_EQ(TextOnDisk(), KRVBrokenNetworkLog::Join(store->Entries()));
    harness->engine().SetPaused(false);

    // The game's own end of a run: the quit hooks, the wait for requests in flight, the shut-down.
    store->AddNewLog("quit");
    harness->engine().BroadcastQuit();
    EXPECT_EQ(TextOnDisk(), KRVBrokenNetworkLog::Join(store->Entries()));
    store->AddNewLog("late");  // as a request failing while the run waits for it
    const std::deque<std::string> last = store->Entries();
    http().Drain(1);
    harness->engine().Shutdown();
    EXPECT_EQ(TextOnDisk(), KRVBrokenNetworkLog::Join(last));

    NewRun();
    Init();
    store = KRVBrokenNetworkLog::Instance();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->Entries(), last);
    ASSERT_GE(store->Count(), kEntries + 3u);  // and the "background" events of pause and quit
    for (int i = 0; i < kEntries; ++i) ASSERT_EQ(store->Entries()[i], "{\"n\":" + std::to_string(i) + "}");
    EXPECT_EQ(store->Entries().back(), "late");
}

}  // namespace
}  // namespace tracking_testing
