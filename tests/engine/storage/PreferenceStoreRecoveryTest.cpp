/*
 * Damages store files on purpose and checks what PreferenceStore saves from them. The damage tests
 * build a file, cut or overwrite its bytes, and then call OpenOrRecover or, in the last test, a
 * setter on a store that is already open. The outcome is checked from several sides: the Recovery
 * report, the bytes of the file kept aside, the captured error log and a later plain Open. One
 * test does the reverse and expects a sound file and a folder to stay where they are.
 */
#include "engine/storage/PreferenceStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/LogCapture.h"
#include "StoreFixture.h"

namespace {

namespace fs = std::filesystem;
using engine::PreferenceStore;
using engine::PrefType;
using testing_support::LogCapture;

// Unit for cutting and overwriting the file. The garbage lands on whole pages only while the
// database uses this page size, which is SQLite's default.
constexpr std::size_t kPage = 4096;
constexpr int kKeys = 400;

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole contents, so a shortened string also shortens the file.
void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Adding 1000 keeps the number at four digits: n = 0 gives key1000 and n = 399 gives key1399. The
// recovery test turns a key back into n by undoing this, so both must change together.
std::string KeyAt(int n) {
    return "key" + std::to_string(1000 + n);
}
// Length and fill letter depend on n, so a value that comes back under the wrong key is noticed.
// For n = 27 the fill is 100 times 'b' (90 + 27 % 17, 'a' + 27 % 26).
std::string ValueAt(int n) {
    return "value " + std::to_string(n) + " " + std::string(90 + n % 17, static_cast<char>('a' + n % 26));
}

using storage_testing::ExecSql;

// A damaged file as the player's disk might hold it.
struct Damage {
    const char* name;
    // Edits the bytes in place and may shorten them; the test writes the result back over the
    // store's file.
    void (*make)(std::string& bytes);
    bool keepsMostValues;  // one page of many is gone: most values must come back
};

const Damage kDamages[] = {
    {"truncated to half", [](std::string& b) { b.resize(b.size() / 2); }, false},
    {"truncated inside a page", [](std::string& b) { b.resize(b.size() - kPage - 100); }, false},
    {"garbage page in the middle",
     [](std::string& b) {
         // With a file of 20 pages this picks page 10 and overwrites bytes 40960 to 45055. The
         // first page, which holds the database header, is never chosen because the test demands
         // more than 8 pages.
         const std::size_t page = b.size() / kPage / 2;
         for (std::size_t i = 0; i < kPage; ++i) b[page * kPage + i] = static_cast<char>((i * 7919 + 13) >> 2);
     },
     true},
    {"garbage last page",
     [](std::string& b) {
         for (std::size_t i = b.size() - kPage; i < b.size(); ++i) b[i] = static_cast<char>(i * 31);
     },
     true},
};

class PreferenceStoreRecoveryTest : public storage_testing::StoreFixture {
protected:
    // A closed store holding kKeys strings and one int.
    void MakeStore() {
        std::string error;
        auto store = PreferenceStore::Open(file_, error);
        // A failed ASSERT leaves only this helper, so a caller that must not go on has to look at
        // HasFatalFailure().
        ASSERT_NE(store, nullptr) << error;
        for (int n = 0; n < kKeys; ++n) ASSERT_TRUE(store->SetString(KeyAt(n), ValueAt(n)));
        ASSERT_TRUE(store->SetInt("Coin", 120));
    }

    // Finds the files set aside by a recovery by their name. SQLite's -wal and -shm side files are
    // passed over, so one kept database counts as one file even when they lie beside it.
    std::vector<fs::path> KeptFiles() const {
        std::vector<fs::path> kept;
        for (const auto& item : fs::directory_iterator(dir_)) {
            const std::string name = item.path().filename().string();
            if (name.rfind("prefs.db.damaged-", 0) == 0 && name.find("-wal") == std::string::npos &&
                name.find("-shm") == std::string::npos) {
                kept.push_back(item.path());
            }
        }
        return kept;
    }
};

// Runs every entry of kDamages through refusal by Open, rescue by OpenOrRecover, and a last plain
// Open of the rebuilt file.
TEST_F(PreferenceStoreRecoveryTest, DamagedFileIsKeptAsideAndWhatCanBeReadComesBack) {
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.name);
        // The fixture is reset by hand for each damage, because the check for exactly one kept
        // file would fail if those of the previous case were still there.
        TearDown();
        SetUp();
        MakeStore();
        if (HasFatalFailure()) return;
        std::string bytes = ReadBytes(file_);
        // Guards the arithmetic in kDamages: subtracting a page and 100 bytes from a smaller size
        // could wrap around.
        ASSERT_GT(bytes.size(), 8 * kPage);
        damage.make(bytes);
        WriteBytes(file_, bytes);

        std::string error;
        // Plain Open has to refuse the file without repairing it; the kept file is compared with
        // these same bytes further down.
        EXPECT_EQ(PreferenceStore::Open(file_, error), nullptr) << "the damage is not seen";

        // Capturing starts after the refused Open, so the counts below cover the recovery alone.
        LogCapture log;
        auto store = PreferenceStore::OpenOrRecover(file_, error);
        ASSERT_NE(store, nullptr) << error;
        ASSERT_TRUE(store->LastRecovery().has_value());
        const PreferenceStore::Recovery& recovery = *store->LastRecovery();

        // The damaged bytes are kept, under a dated name, nothing else.
        const auto kept = KeptFiles();
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(recovery.keptAs, kept[0]);
        EXPECT_TRUE(ReadBytes(kept[0]) == bytes) << "the file kept is not the one found";

        // Every value that came back is the one stored; every other key is named lost, or the loss is told.
        std::set<std::string> back;
        for (const PreferenceStore::Entry& entry : store->Entries()) {
            SCOPED_TRACE(entry.key);
            back.insert(entry.key);
            if (entry.key == "Coin") {
                EXPECT_EQ(entry.type, PrefType::Int);
                EXPECT_EQ(entry.i, 120);
                continue;
            }
            // Must stop the test here, since std::stoi throws on a key without digits. "key1042"
            // gives 1042 - 1000 = 42, and the value has to be ValueAt(42).
            ASSERT_EQ(entry.key.rfind("key", 0), 0u);
            const int n = std::stoi(entry.key.substr(3)) - 1000;
            EXPECT_EQ(entry.type, PrefType::String);
            EXPECT_EQ(entry.s, ValueAt(n));
        }
        EXPECT_EQ(recovery.recovered, back.size());
        for (const std::string& lost : recovery.lostKeys) EXPECT_FALSE(back.contains(lost)) << lost;
        // When all losses have names, recovered and lost keys must add up to 401: the 400 strings
        // and "Coin". With an unnamed loss the sum cannot be known.
        if (!recovery.unnamedLoss) {
            EXPECT_EQ(back.size() + recovery.lostKeys.size(), static_cast<std::size_t>(kKeys + 1));
        }
        if (damage.keepsMostValues) {
            // 400 * 7 / 10 asks for at least 280 entries.
            EXPECT_GE(back.size(), static_cast<std::size_t>(kKeys * 7 / 10));
        }
        // The damage is logged once, and each lost key adds a line, as does an unnamed loss: 3
        // lost keys and an unnamed loss make 4 lines.
        EXPECT_EQ(log.Count(engine::LogType::Error, "is damaged"), 1);
        EXPECT_EQ(log.Count(engine::LogType::Error, "lost"),
                  static_cast<int>(recovery.lostKeys.size()) + (recovery.unnamedLoss ? 1 : 0));

        // Told once; the new file is a sound store that keeps what came back and takes new values.
        EXPECT_TRUE(store->TakeRecoveryNotice());
        EXPECT_FALSE(store->TakeRecoveryNotice());
        ASSERT_TRUE(store->SetInt("after", 1)) << store->LastError();
        const std::size_t count = store->Entries().size();
        // Closes the store first, so that the new one has to get its values from the file. The
        // count taken before includes "after".
        store.reset();
        store = PreferenceStore::Open(file_, error);
        ASSERT_NE(store, nullptr) << error;
        EXPECT_EQ(store->Entries().size(), count);
        // The report belongs to the store object that did the recovery and does not return on the
        // next Open.
        EXPECT_FALSE(store->LastRecovery().has_value());
    }
}

TEST_F(PreferenceStoreRecoveryTest, FileThatIsNoStoreIsKeptAsideAndTheStoreStartsFresh) {
    struct Case {
        const char* name;
        void (*make)(const fs::path& file);
    };
    // Covers a file that is no database, one with only a valid 16-byte signature (the explicit
    // length keeps its final nul), and a sound database whose prefs table has other columns.
    const Case cases[] = {
        {"text", [](const fs::path& f) { WriteBytes(f, "Coin=120\nname='player'\n"); }},
        {"database header with junk",
         [](const fs::path& f) { WriteBytes(f, std::string("SQLite format 3\0", 16) + std::string(4080, '\xab')); }},
        {"prefs table of another shape",
         [](const fs::path& f) { ExecSql(f, "CREATE TABLE prefs(name TEXT PRIMARY KEY, data BLOB);"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.make(file_);
        // Read before OpenOrRecover, which puts a new store at this path.
        const std::string bytes = ReadBytes(file_);
        std::string error;
        LogCapture log;
        auto store = PreferenceStore::OpenOrRecover(file_, error);
        ASSERT_NE(store, nullptr) << error;
        EXPECT_TRUE(store->Entries().empty());
        ASSERT_TRUE(store->LastRecovery().has_value());
        // A recovery that saves nothing is still reported, with a count of zero.
        EXPECT_EQ(store->LastRecovery()->recovered, 0u);
        const auto kept = KeptFiles();
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_TRUE(ReadBytes(kept[0]) == bytes) << "the file kept is not the one found";
        EXPECT_TRUE(store->TakeRecoveryNotice());
        EXPECT_EQ(log.Count(engine::LogType::Error, "is damaged"), 1);
        EXPECT_TRUE(store->SetInt("Coin", 5));
    }
}

TEST_F(PreferenceStoreRecoveryTest, SoundFileAndWhatIsNotDamageAreLeftAlone) {
    MakeStore();
    std::string error;
    {
        auto store = PreferenceStore::OpenOrRecover(file_, error);
        ASSERT_NE(store, nullptr) << error;
        EXPECT_FALSE(store->LastRecovery().has_value());
        EXPECT_FALSE(store->TakeRecoveryNotice());
        EXPECT_EQ(store->Entries().size(), static_cast<std::size_t>(kKeys + 1));
    }
    EXPECT_TRUE(KeptFiles().empty());

    // A folder in the store's place is refused, not moved.
    const fs::path folder = dir_ / "folder.db";
    fs::create_directory(folder);
    EXPECT_EQ(PreferenceStore::OpenOrRecover(folder, error), nullptr);
    // The error has to name the path that was refused.
    EXPECT_NE(error.find(folder.string()), std::string::npos) << error;
    EXPECT_TRUE(fs::is_directory(folder));
}

// A store whose file is damaged while the game runs: writes that meet the damage are not lost.
TEST_F(PreferenceStoreRecoveryTest, WriteThatFindsTheFileDamagedRebuildsItFromWhatTheStoreHolds) {
    std::string error;
    auto store = PreferenceStore::OpenOrRecover(file_, error);
    ASSERT_NE(store, nullptr) << error;
    ASSERT_TRUE(store->SetInt("Coin", 120));
    for (int n = 0; n < 50; ++n) ASSERT_TRUE(store->SetString(KeyAt(n), ValueAt(n)));
    // At 24 KiB the value is far larger than a page, so SQLite spreads it over a chain of about
    // six overflow pages.
    const std::string big(24 * 1024, 'q');  // the last pages of the file: the value's overflow chain
    ASSERT_TRUE(store->SetString("KRVJsonName", big));

    // Another connection copies the log into the file and commits, so that this store reads the file again.
    ExecSql(file_, "PRAGMA wal_checkpoint(TRUNCATE);");
    std::string bytes = ReadBytes(file_);
    ASSERT_GT(bytes.size(), 4 * kPage);
    // The chain's next-to-last page: the write must follow it to free the old value.
    const std::size_t page = bytes.size() - 2 * kPage;
    for (std::size_t i = page; i < page + kPage; ++i) bytes[i] = static_cast<char>(i * 31 + 7);
    {
        // Opening for both reading and writing keeps the file's length and other contents. Only
        // the one page changes, under the store that still has the file open.
        std::fstream out(file_, std::ios::binary | std::ios::in | std::ios::out);
        out.seekp(static_cast<std::streamoff>(page));
        out.write(bytes.data() + page, static_cast<std::streamsize>(kPage));
    }
    // Has to come after the overwrite: the commit makes the open store give up its cached pages
    // and meet the garbage on its next write.
    ExecSql(file_, "CREATE TABLE touched(x);");

    LogCapture log;
    const std::string changed = big + "!";
    EXPECT_TRUE(store->SetString("KRVJsonName", changed)) << store->LastError();
    ASSERT_TRUE(store->LastRecovery().has_value());
    // Nothing may be lost here, unlike after a damaged start, because the open store still holds
    // the values in memory.
    EXPECT_TRUE(store->LastRecovery()->lostKeys.empty());
    EXPECT_FALSE(store->LastRecovery()->unnamedLoss);
    // Only the overwritten page is compared, since the commit above came after the bytes were read
    // and may have changed other pages.
    const std::string kept = ReadBytes(store->LastRecovery()->keptAs);
    EXPECT_TRUE(kept.size() >= page + kPage && kept.compare(page, kPage, bytes, page, kPage) == 0)
        << "the damaged page is not what was kept";
    EXPECT_TRUE(store->TakeRecoveryNotice());
    EXPECT_FALSE(store->TakeRecoveryNotice());
    EXPECT_EQ(log.Count(engine::LogType::Error, "is damaged"), 1);
    // A later set on the rebuilt file works and raises no second notice.
    EXPECT_TRUE(store->SetInt("Coin", 140));
    EXPECT_FALSE(store->TakeRecoveryNotice());

    store.reset();
    store = PreferenceStore::Open(file_, error);
    ASSERT_NE(store, nullptr) << error;
    EXPECT_EQ(store->GetInt("Coin"), 140);
    EXPECT_EQ(store->GetString("KRVJsonName"), changed);
    for (int n = 0; n < 50; ++n) EXPECT_EQ(store->GetString(KeyAt(n)), ValueAt(n));
}

}  // namespace
