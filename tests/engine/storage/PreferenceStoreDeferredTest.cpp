// Deferred writes: the cache changes at once, the writer thread commits later, Flush waits for it.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/storage/PreferenceStore.h"
#include "support/LogCapture.h"

namespace {

namespace fs = std::filesystem;
using engine::PreferenceStore;
using engine::PrefType;

// A row as another connection reads it from the file.
struct Row {
    int type;
    std::string value;
    bool operator==(const Row&) const = default;
};

// Values here run to many kilobytes: a failure names the type, the size and how the value starts.
void PrintTo(const Row& row, std::ostream* out) {
    *out << "type " << row.type << ", " << row.value.size() << " bytes \"" << row.value.substr(0, 24) << "\"";
}

// Runs SQL through its own connection; the rows of the last statement come back as text.
std::vector<std::string> Sql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    std::vector<std::string> rows;
    const int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    const auto collect = [](void* out, int, char** values, char**) {
        static_cast<std::vector<std::string>*>(out)->push_back(values[0] != nullptr ? values[0] : "<null>");
        return 0;
    };
    const bool ok = rc == SQLITE_OK && sqlite3_exec(db, sql.c_str(), collect, &rows, nullptr) == SQLITE_OK;
    const std::string message = sqlite3_errmsg(db);
    sqlite3_close(db);
    EXPECT_TRUE(ok) << message << " in: " << sql;
    return rows;
}

std::optional<Row> ReadRow(const fs::path& file, const std::string& key) {
    sqlite3* db = nullptr;
    std::optional<Row> row;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(db, "SELECT type, CAST(value AS TEXT) FROM prefs WHERE key = ?1", -1, &select,
                           nullptr);
        sqlite3_bind_text(select, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(select) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
            row = Row{sqlite3_column_int(select, 0),
                      std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(select, 1)))};
        }
        sqlite3_finalize(select);
    }
    EXPECT_NE(db, nullptr);
    sqlite3_close(db);
    return row;
}

Row StringRow(std::string value) {
    return {static_cast<int>(PrefType::String), std::move(value)};
}

// A large value that names its round, so a stale one is told apart from the right one.
std::string Big(int round, std::size_t size = 64 * 1024) {
    std::string text = std::to_string(round) + ":";
    text.append(size, static_cast<char>('a' + round % 26));
    return text;
}

// Holds the database's write lock from another connection until released.
class WriteLock {
public:
    explicit WriteLock(const fs::path& file) {
        sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
        const int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        EXPECT_EQ(rc, SQLITE_OK) << sqlite3_errmsg(db_);
    }
    ~WriteLock() { Release(); }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;

    void Release() {
        if (db_ == nullptr) return;
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
        db_ = nullptr;
    }

private:
    sqlite3* db_ = nullptr;
};

class PreferenceStoreDeferredTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "prefs-deferred-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr) << std::strerror(errno);
        dir_ = pattern;
        file_ = dir_ / "prefs.db";
        store_ = Open();
        ASSERT_NE(store_, nullptr);
    }

    void TearDown() override {
        store_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    std::unique_ptr<PreferenceStore> Open() const {
        std::string error;
        auto store = PreferenceStore::Open(file_, error);
        EXPECT_NE(store, nullptr) << error;
        return store;
    }

    // Values the table `written` got from every insert and update of prefs, in commit order.
    void RecordWrites() {
        Sql(file_,
            "CREATE TABLE written(v);"
            "CREATE TRIGGER log_insert AFTER INSERT ON prefs BEGIN INSERT INTO written VALUES(new.value); "
            "END;"
            "CREATE TRIGGER log_update AFTER UPDATE ON prefs BEGIN INSERT INTO written VALUES(new.value); "
            "END;");
    }
    std::vector<std::string> TakeWrites() {
        std::vector<std::string> values = Sql(file_, "SELECT v FROM written ORDER BY rowid");
        Sql(file_, "DELETE FROM written");
        return values;
    }

    testing_support::LogCapture log_;
    fs::path dir_;
    fs::path file_;
    std::unique_ptr<PreferenceStore> store_;
};

TEST_F(PreferenceStoreDeferredTest, ValueIsSeenAtOnceAndIsOnDiskAfterFlush) {
    ASSERT_TRUE(store_->SetInt("mixed", 5));
    const std::string big = Big(1, 512 * 1024);
    store_->SetStringDeferred("big", big);
    store_->SetStringDeferred("mixed", "now a string");

    EXPECT_TRUE(store_->HasKey("big"));
    EXPECT_EQ(store_->GetString("big"), big);
    EXPECT_EQ(store_->GetString("mixed"), "now a string");
    EXPECT_EQ(store_->GetInt("mixed", -1), -1);
    const std::vector<PreferenceStore::Entry> entries = store_->Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].key, "big");
    EXPECT_EQ(entries[0].type, PrefType::String);
    EXPECT_EQ(entries[0].s, big);
    EXPECT_EQ(entries[1].type, PrefType::String);

    EXPECT_TRUE(store_->Flush());
    EXPECT_EQ(ReadRow(file_, "big"), StringRow(big));
    EXPECT_EQ(ReadRow(file_, "mixed"), StringRow("now a string"));
    EXPECT_TRUE(log_.entries().empty());
}

TEST_F(PreferenceStoreDeferredTest, ClosingTheStoreCommitsWhatIsPending) {
    for (int n = 0; n < 50; ++n) store_->SetStringDeferred("key" + std::to_string(n), Big(n, 4096));
    store_.reset();

    store_ = Open();
    ASSERT_NE(store_, nullptr);
    ASSERT_EQ(store_->Entries().size(), 50u);
    for (int n = 0; n < 50; ++n) EXPECT_EQ(store_->GetString("key" + std::to_string(n)), Big(n, 4096)) << n;
}

TEST_F(PreferenceStoreDeferredTest, WritesOfAKeyLandInOrderAndCoalesce) {
    ASSERT_TRUE(store_->SetString("k", "start"));
    RecordWrites();

    // Unhindered: whatever the writer picked, it wrote in the order set, ending with the last value.
    constexpr int kValues = 300;
    for (int n = 0; n < kValues; ++n) store_->SetStringDeferred("k", std::to_string(n));
    ASSERT_TRUE(store_->Flush());
    std::vector<std::string> written = TakeWrites();
    ASSERT_FALSE(written.empty());
    for (std::size_t i = 1; i < written.size(); ++i) {
        EXPECT_LT(std::stoi(written[i - 1]), std::stoi(written[i])) << "written out of order";
    }
    EXPECT_EQ(written.back(), std::to_string(kValues - 1));

    // While another process holds the file, the values pile up: only the latest waiting one is written.
    WriteLock lock(file_);
    for (int n = 0; n < kValues; ++n) store_->SetStringDeferred("k", "held " + std::to_string(n));
    EXPECT_EQ(store_->GetString("k"), "held " + std::to_string(kValues - 1));
    lock.Release();
    ASSERT_TRUE(store_->Flush());
    written = TakeWrites();
    ASSERT_GE(written.size(), 1u);
    EXPECT_LE(written.size(), 2u) << "one value in flight at most, then the latest";
    EXPECT_EQ(written.back(), "held " + std::to_string(kValues - 1));
    EXPECT_EQ(ReadRow(file_, "k"), StringRow("held " + std::to_string(kValues - 1)));
}

TEST_F(PreferenceStoreDeferredTest, SynchronousChangeAfterADeferredWriteWins) {
    struct Case {
        const char* name;
        std::function<bool(PreferenceStore&)> change;
        std::optional<Row> stored;  // what the file holds for "k" afterwards
    };
    const Case cases[] = {
        {"SetString", [](PreferenceStore& s) { return s.SetString("k", "sync"); }, StringRow("sync")},
        {"SetInt", [](PreferenceStore& s) { return s.SetInt("k", 7); },
         Row{static_cast<int>(PrefType::Int), "7"}},
        {"DeleteKey", [](PreferenceStore& s) { return s.DeleteKey("k"); }, std::nullopt},
        {"DeleteAll", [](PreferenceStore& s) { return s.DeleteAll(); }, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Odd rounds keep the writer busy with another key, so that "k" is still waiting; even rounds
        // let it take "k" at once.
        for (int round = 0; round < 60; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            if (round % 2 == 1) store_->SetStringDeferred("other", Big(round));
            store_->SetStringDeferred("k", Big(round));
            ASSERT_TRUE(c.change(*store_)) << store_->LastError();
            ASSERT_TRUE(store_->Flush());
            ASSERT_EQ(ReadRow(file_, "k"), c.stored);
            ASSERT_EQ(store_->HasKey("k"), c.stored.has_value());
        }
    }
}

TEST_F(PreferenceStoreDeferredTest, FailedWriteIsLoggedKeepsItsValueAndIsWrittenByALaterFlush) {
    ASSERT_TRUE(store_->SetString("k", "old"));
    // Another connection makes every change to the table fail, as a full disk would.
    const std::string fail = " ON prefs BEGIN SELECT RAISE(ABORT, 'disk is full'); END;";
    Sql(file_,
        "CREATE TRIGGER no_insert BEFORE INSERT" + fail + "CREATE TRIGGER no_update BEFORE UPDATE" + fail);

    store_->SetStringDeferred("k", "new");
    EXPECT_FALSE(store_->Flush());
    EXPECT_EQ(store_->GetString("k"), "new");
    EXPECT_EQ(ReadRow(file_, "k"), StringRow("old"));
    // The writer's attempt and Flush's own.
    const std::vector<std::string> errors = log_.Messages(engine::LogType::Error);
    ASSERT_EQ(errors.size(), 2u);
    for (const std::string& e : errors) {
        EXPECT_TRUE(
            e.starts_with("preference 'k' not saved: cannot write preference store " + file_.string()))
            << e;
        EXPECT_NE(e.find("disk is full"), std::string::npos) << e;
    }

    // A synchronous set that fails leaves the deferred value in place.
    EXPECT_FALSE(store_->SetString("k", "sync"));
    EXPECT_EQ(store_->GetString("k"), "new");

    Sql(file_, "DROP TRIGGER no_insert; DROP TRIGGER no_update;");
    log_.Clear();
    EXPECT_TRUE(store_->Flush());
    EXPECT_EQ(ReadRow(file_, "k"), StringRow("new"));
    EXPECT_TRUE(log_.entries().empty());
    EXPECT_TRUE(store_->Flush());  // nothing is left to write
}

}  // namespace
