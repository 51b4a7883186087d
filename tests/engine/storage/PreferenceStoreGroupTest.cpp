/*
 * Checks that changes made inside a PrefsTransaction reach the preference file together or not at
 * all. The first tests work in one process: they commit, abandon or break a group, read the
 * store's view, then close and reopen the store to read what the file kept. The last test forks a
 * buyer that takes coins and adds an item in one group, acknowledges over a pipe, and is killed
 * with SIGKILL. After each kill the parent reopens the file and compares coins with items, and the
 * next buyer continues on the same file.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "engine/storage/PreferenceStore.h"
#include "engine/storage/PrefsTransaction.h"
#include "StoreFixture.h"
#include "support/LogCapture.h"

namespace {

namespace fs = std::filesystem;
using engine::PreferenceStore;
using engine::PrefsTransaction;

// The buyer doesn't check its balance: 3333 purchases leave 10 coins and the next one leaves -20.
// The check is plain arithmetic on the item count, so it holds below zero too.
constexpr int kStartCoins = 100000;
constexpr int kPrice = 30;

std::string ItemKey(int n) {
    return "Item_" + std::to_string(n);
}

using PreferenceStoreGroupTest = storage_testing::StoreFixture;
using storage_testing::ExecSql;

TEST_F(PreferenceStoreGroupTest, CommittedGroupStoresEverythingAndAnEndedOneNothing) {
    {
        auto store = Open();
        ASSERT_NE(store, nullptr);
        ASSERT_TRUE(store->SetInt("Coin", 100));
        {
            PrefsTransaction purchase(*store);
            ASSERT_TRUE(purchase.Active());
            ASSERT_TRUE(store->SetInt("Coin", store->GetInt("Coin") - kPrice));
            EXPECT_EQ(store->GetInt("Coin"), 100 - kPrice) << "a group's values are seen at once";
            ASSERT_TRUE(store->SetString(ItemKey(1), "owned"));
            EXPECT_TRUE(purchase.Commit());
            EXPECT_FALSE(purchase.Active());
        }
        {
            // Leaves its scope without Commit, so the sets and both kinds of delete inside it must
            // be undone, in the store's view as well as in the file.
            PrefsTransaction abandoned(*store);
            ASSERT_TRUE(store->SetInt("Coin", 0));
            ASSERT_TRUE(store->DeleteKey(ItemKey(1)));
            ASSERT_TRUE(store->SetString(ItemKey(2), "owned"));
            ASSERT_TRUE(store->DeleteAll());
            EXPECT_TRUE(store->Entries().empty());
        }
        EXPECT_EQ(store->GetInt("Coin"), 100 - kPrice);
        EXPECT_EQ(store->GetString(ItemKey(1)), "owned");
        EXPECT_FALSE(store->HasKey(ItemKey(2)));
        EXPECT_TRUE(store->SetInt("after", 1)) << "the store takes changes again";
    }
    auto store = Open();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("Coin"), 100 - kPrice);
    EXPECT_EQ(store->GetString(ItemKey(1)), "owned");
    EXPECT_FALSE(store->HasKey(ItemKey(2)));
    // Coin, Item_1 and "after": a leftover from the abandoned group would change the count.
    EXPECT_EQ(store->Entries().size(), 3u);
}

TEST_F(PreferenceStoreGroupTest, AChangeThatFailsTakesTheWholeGroupBack) {
    auto store = Open();
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->SetInt("Coin", 100));
    // The item's write fails, as on a full disk.
    ExecSql(file_,
            "CREATE TRIGGER no_items BEFORE INSERT ON prefs WHEN new.key LIKE 'Item_%' "
            "BEGIN SELECT RAISE(ABORT, 'disk is full'); END;");
    // Created after the first SetInt and the trigger, so it counts only what the group logs.
    testing_support::LogCapture log;
    {
        PrefsTransaction purchase(*store);
        ASSERT_TRUE(store->SetInt("Coin", 100 - kPrice));
        {
            PrefsTransaction inner(*store);  // joins the outer group
            // One failed set dooms the joined groups: both commits return false, although the coin
            // change itself succeeded.
            EXPECT_FALSE(store->SetString(ItemKey(1), "owned"));
            EXPECT_FALSE(inner.Commit());
        }
        EXPECT_FALSE(purchase.Commit());
    }
    EXPECT_NE(store->LastError().find("disk is full"), std::string::npos) << store->LastError();
    EXPECT_EQ(log.Count(engine::LogType::Error, "was not stored"), 2);
    EXPECT_EQ(store->GetInt("Coin"), 100);
    EXPECT_FALSE(store->HasKey(ItemKey(1)));
    // The store must be closed first, so that the next read comes from the file and not from
    // values held in memory.
    store.reset();
    store = Open();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("Coin"), 100) << "coins taken without the item";
}

TEST_F(PreferenceStoreGroupTest, DeferredValueOlderThanAGroupDoesNotOverwriteIt) {
    {
        auto store = Open();
        ASSERT_NE(store, nullptr);
        // Queued before the group starts, so it may still be waiting when the group commits. The
        // Flush below must not write it over the newer value.
        store->SetStringDeferred("Record", std::string(64 * 1024, 'a'));
        PrefsTransaction group(*store);
        ASSERT_TRUE(store->SetString("Record", "from the group"));
        ASSERT_TRUE(group.Commit());
        EXPECT_TRUE(store->Flush());
        EXPECT_EQ(store->GetString("Record"), "from the group");
    }
    auto store = Open();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetString("Record"), "from the group");
}

// Child: buys item after item, each purchase one group, and acknowledges each committed purchase. With
// `stopBetween`, the next purchase stops after its coins are taken, says so and waits to be killed.
[[noreturn]] void RunBuyer(const fs::path& file, int ackFd, bool stopBetween) {
    std::string error;
    auto store = PreferenceStore::Open(file, error);
    // Exit codes tell the failures apart: 2 for opening, 3 for a store change, 4 for the pipe.
    // _exit skips the test program's exit handlers, which the forked child inherited.
    if (!store) _exit(2);
    if (!store->HasKey("Coin") && !store->SetInt("Coin", kStartCoins)) _exit(3);
    for (int n = 0;; ++n) {
        // Items bought before earlier kills are skipped, so a new buyer goes on at the first
        // missing one.
        if (store->HasKey(ItemKey(n))) continue;
        PrefsTransaction purchase(*store);
        if (!store->SetInt("Coin", store->GetInt("Coin") - kPrice)) _exit(3);
        if (stopBetween) {
            const char between = 'b';
            // Sent while the group is still open: the coins are taken, the item isn't stored and
            // nothing is committed.
            if (write(ackFd, &between, 1) != 1) _exit(4);
            // pause returns after a handled signal, so the loop keeps the group open until
            // SIGKILL.
            for (;;) pause();
        }
        if (!store->SetInt(ItemKey(n), 1) || !purchase.Commit()) _exit(3);
        const char bought = 'i';
        if (write(ackFd, &bought, 1) != 1) _exit(4);
    }
}

// Coins and items agree: every coin spent bought an item. Returns the number of items.
int ExpectCoinsMatchItems(const fs::path& file, int acknowledged) {
    std::string error;
    auto store = PreferenceStore::Open(file, error);
    EXPECT_NE(store, nullptr) << error;
    if (!store) return 0;
    int items = 0;
    while (store->HasKey(ItemKey(items))) ++items;
    // The extra entry is Coin. Three items from Item_0 on mean 4 entries and 99910 coins; an item
    // beyond a gap would make the entry count too high.
    EXPECT_EQ(store->Entries().size(), static_cast<std::size_t>(items + 1)) << "items out of order";
    EXPECT_GE(items, acknowledged) << "an acknowledged purchase was lost";
    EXPECT_EQ(store->GetInt("Coin"), kStartCoins - kPrice * items) << "coins taken without the item";
    return items;
}

TEST_F(PreferenceStoreGroupTest, KilledPurchaseTakesNoCoinsWithoutTheItem) {
    constexpr unsigned kSeed = 20270103;
    constexpr int kRounds = 30;
    std::mt19937 random(kSeed);
    std::uniform_int_distribution<int> acksBeforeKill(0, 200);
    int acknowledged = 0;
    for (int round = 0; round < kRounds; ++round) {
        // Every third round is killed exactly between the coins and the item.
        const bool between = round % 3 == 0;
        // Zero is possible and kills the buyer without waiting. Round 0 waits for the 'b', so Coin
        // is already stored by then.
        const int killAfter = between ? 1 : acksBeforeKill(random);
        SCOPED_TRACE("seed " + std::to_string(kSeed) + ", round " + std::to_string(round));
        int ack[2];
        ASSERT_EQ(pipe(ack), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ack[0]);
            RunBuyer(file_, ack[1], between);
        }
        // With the parent's write end closed, read reports end of file if the buyer dies, instead
        // of blocking forever.
        close(ack[1]);
        bool alive = true;
        for (int received = 0; received < killAfter; ++received) {
            char what = 0;
            if (read(ack[0], &what, 1) != 1) {
                alive = false;
                break;
            }
            if (what == 'i') ++acknowledged;
        }
        kill(child, SIGKILL);
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        close(ack[0]);
        ASSERT_TRUE(alive && WIFSIGNALED(status)) << "buyer ended on its own";
        const int items = ExpectCoinsMatchItems(file_, acknowledged);
        if (HasFailure()) return;
        // The buyer may have committed purchases whose acknowledgements were not read, so the next
        // round counts on from what the file holds.
        acknowledged = items;
    }
    EXPECT_GT(acknowledged, 0);
}

}  // namespace
