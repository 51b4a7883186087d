/*
 * Checks the ordinary life of a PreferenceStore: typed values set, read, replaced, deleted and
 * listed, and the refusal of paths that cannot hold a store. Many tests write through one store,
 * let its scope end, and open the file again, so that the second half sees what reached the disk
 * and not what was cached. ExpectOnly does the typed comparison for these, with defaults that no
 * stored value equals. Where the file itself matters, the tests go round the store with ExecSql or
 * a direct SQLite connection. The refusal tests take a Snapshot or the file's bytes before Open
 * and compare afterwards.
 */
#include "engine/storage/PreferenceStore.h"
#include "StoreFixture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using engine::PreferenceStore;
using engine::PrefType;

// Checked by the compiler: the tests do not build if a store can be copied or assigned from
// another.
static_assert(!std::is_copy_constructible_v<PreferenceStore>);
static_assert(!std::is_copy_assignable_v<PreferenceStore>);

using Value = std::variant<int, float, std::string>;

// A key and what to store under it. The alternative held by the variant decides which setter Set
// calls and which getter ExpectOnly expects to answer.
struct Stored {
    std::string key;
    Value value;
};

// Defaults passed to getters; no stored value in these tests equals them.
constexpr int kNoInt = 424242;
// Exactly representable as a float, so it passes through a getter unchanged and can be compared
// bit by bit.
constexpr float kNoFloat = 4242.5f;
const std::string kNoString = "<default>";

// Comparing bits tells apart what == does not: -0.0f == 0.0f holds, yet their patterns are
// 0x80000000 and 0.
std::uint32_t Bits(float value) {
    return std::bit_cast<std::uint32_t>(value);
}

// A file that cannot be opened reads as an empty string and raises no error.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary);
    out << bytes;
    // A failure here ends only this helper; the calling test is marked as failed but goes on.
    ASSERT_TRUE(out.good()) << file;
}

// Every file and folder below `dir` with its contents, to prove an Open changed nothing.
std::map<std::string, std::string> Snapshot(const fs::path& dir) {
    // Keyed by the path relative to `dir`, so comparing two maps shows added, removed and changed
    // files alike, including side files that SQLite might leave behind.
    std::map<std::string, std::string> snapshot;
    for (const auto& item : fs::recursive_directory_iterator(dir)) {
        const std::string name = fs::relative(item.path(), dir).string();
        snapshot[name] = item.is_regular_file() ? ReadBytes(item.path()) : "<folder>";
    }
    return snapshot;
}

// Runs SQL through a separate connection, the way another tool would touch the file.
using storage_testing::ExecSql;

// Asserts `key` holds exactly `expected`: its own getter returns it, the other getters their defaults.
void ExpectOnly(const PreferenceStore& store, const std::string& key, const Value& expected) {
    SCOPED_TRACE("key \"" + key + "\"");
    EXPECT_TRUE(store.HasKey(key));
    // At most one of these pointers is set. For an expected int 7, GetInt must return 7, GetFloat
    // 4242.5 and GetString "<default>", so a getter that converts between types fails.
    const int* i = std::get_if<int>(&expected);
    const float* f = std::get_if<float>(&expected);
    const std::string* s = std::get_if<std::string>(&expected);
    EXPECT_EQ(store.GetInt(key, kNoInt), i != nullptr ? *i : kNoInt);
    EXPECT_EQ(Bits(store.GetFloat(key, kNoFloat)), Bits(f != nullptr ? *f : kNoFloat));
    EXPECT_EQ(store.GetString(key, kNoString), s != nullptr ? *s : kNoString);
}

// Calls the setter that matches the variant's type and passes on its result; a false result is
// left for the caller to judge.
bool Set(PreferenceStore& store, const Stored& stored) {
    if (const int* i = std::get_if<int>(&stored.value)) return store.SetInt(stored.key, *i);
    if (const float* f = std::get_if<float>(&stored.value)) return store.SetFloat(stored.key, *f);
    return store.SetString(stored.key, std::get<std::string>(stored.value));
}

using PreferenceStoreTest = storage_testing::StoreFixture;

using PreferenceStoreOpenTest = PreferenceStoreTest;

// Stores values at the limits of each type, and keys and texts that would break SQL built by
// pasting strings or C strings that end at a nul. All of them are checked before and after
// reopening.
TEST_F(PreferenceStoreTest, EdgeValuesRoundTripThroughReopenedStore) {
    // The s suffix matters for the entries with \0 inside: a plain literal would be cut at the
    // first nul. Negative zero and the smallest subnormal are there for the bitwise comparison in
    // ExpectOnly.
    const std::vector<Stored> cases = {
        {"int.min", INT_MIN},
        {"int.max", INT_MAX},
        {"int.zero", 0},
        {"a'); DROP TABLE prefs;--", -1},
        {"semi;colon \"double\" 'single' ?1 %s", 7},
        {"float.point-one", 0.1f},
        {"float.negative-zero", -0.0f},
        {"float.third", 1.0f / 3.0f},
        {"float.smallest-subnormal", std::numeric_limits<float>::denorm_min()},
        {"float.max", std::numeric_limits<float>::max()},
        {"float.lowest", std::numeric_limits<float>::lowest()},
        {"float.infinity", -std::numeric_limits<float>::infinity()},
        {"string.empty", ""s},
        {"string.sql", "x'); DELETE FROM prefs; --\" ?2"s},
        {"玩家名称", "小明，你好世界"s},
        {"", "value of the empty key"s},
        {"key\0with nul"s, "value\0with\0nuls"s},
        {"bytes \xff\xfe", "not utf-8: \xc3\x28 \x80"s},
        {"string.long", std::string(100000, 'z')},
    };
    {
        auto store = Open();
        ASSERT_NE(store, nullptr);
        for (const Stored& stored : cases) ASSERT_TRUE(Set(*store, stored)) << store->LastError();
        // Checked only after all sets are done, so a set that disturbs an earlier key is caught
        // too.
        for (const Stored& stored : cases) ExpectOnly(*store, stored.key, stored.value);
        store->Save();
    }
    auto store = Open();
    ASSERT_NE(store, nullptr);
    for (const Stored& stored : cases) ExpectOnly(*store, stored.key, stored.value);
    // Shows that no key was merged with another and that the SQL in the texts was not run.
    EXPECT_EQ(store->Entries().size(), cases.size());
}

// Tries all nine ordered pairs of types, including a type followed by itself, under a key of its
// own for each pair.
TEST_F(PreferenceStoreTest, SettingAnotherTypeReplacesTypeAndValue) {
    // Values that would convert into each other, so a getter that converts is caught.
    const Value values[] = {7, 7.0f, "7"s};
    std::vector<Stored> expected;
    {
        auto store = Open();
        ASSERT_NE(store, nullptr);
        for (const Value& first : values) {
            for (const Value& second : values) {
                // index() is the place in Value, so "from0to2" is an int replaced by a string.
                const std::string key =
                    "from" + std::to_string(first.index()) + "to" + std::to_string(second.index());
                ASSERT_TRUE(Set(*store, {key, first}));
                ASSERT_TRUE(Set(*store, {key, second}));
                ExpectOnly(*store, key, second);
                expected.push_back({key, second});
            }
        }
    }
    auto store = Open();
    ASSERT_NE(store, nullptr);
    for (const Stored& stored : expected) ExpectOnly(*store, stored.key, stored.value);
    // One entry for each key: the second set replaced the first row and did not add another.
    EXPECT_EQ(store->Entries().size(), expected.size());
}

TEST_F(PreferenceStoreTest, MissingKeyReturnsTheGivenOrBuiltInDefault) {
    auto store = Open();
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->SetInt("present", 3));
    EXPECT_FALSE(store->HasKey("absent"));
    // Keys match exactly; a capital letter or a trailing space makes another key.
    EXPECT_FALSE(store->HasKey("Present"));
    EXPECT_FALSE(store->HasKey("present "));
    EXPECT_EQ(store->GetInt("absent", -9), -9);
    EXPECT_EQ(store->GetInt("absent"), 0);
    EXPECT_EQ(store->GetFloat("absent", 2.5f), 2.5f);
    // Compared by bits so that a default of -0.0f would fail.
    EXPECT_EQ(Bits(store->GetFloat("absent")), Bits(0.0f));
    EXPECT_EQ(store->GetString("absent", "fallback"), "fallback");
    EXPECT_EQ(store->GetString("absent"), "");
}

// Follows two deletes over three openings: first one key of three, then everything at once.
TEST_F(PreferenceStoreTest, DeletesPersistAcrossReopen) {
    {
        auto store = Open();
        ASSERT_NE(store, nullptr);
        ASSERT_TRUE(store->SetInt("a", 1));
        ASSERT_TRUE(store->SetFloat("b", 2.0f));
        ASSERT_TRUE(store->SetString("c", "3"));
        EXPECT_TRUE(store->DeleteKey("b"));
        // Deleting a key that does not exist counts as success.
        EXPECT_TRUE(store->DeleteKey("never set"));
        EXPECT_FALSE(store->HasKey("b"));
        EXPECT_EQ(store->GetFloat("b", kNoFloat), kNoFloat);
    }
    {
        auto store = Open();
        ASSERT_NE(store, nullptr);
        ExpectOnly(*store, "a", 1);
        ExpectOnly(*store, "c", "3"s);
        EXPECT_FALSE(store->HasKey("b"));
        EXPECT_EQ(store->Entries().size(), 2u);

        EXPECT_TRUE(store->DeleteAll());
        EXPECT_TRUE(store->Entries().empty());
        EXPECT_FALSE(store->HasKey("a"));
        // Set after DeleteAll in the same session, to show that the deletion neither blocks nor
        // swallows later writes. It must be the only entry after the next Open.
        ASSERT_TRUE(store->SetInt("after", 5));
    }
    auto store = Open();
    ASSERT_NE(store, nullptr);
    const auto entries = store->Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].key, "after");
    ExpectOnly(*store, "after", 5);
}

// Keys are set in a mixed order and must come back in byte order, with an empty key first and a
// non-ASCII one last.
TEST_F(PreferenceStoreTest, EntriesAreSortedByKeyWithTheirTypedValues) {
    {
        auto store = Open();
        ASSERT_NE(store, nullptr);
        ASSERT_TRUE(store->SetString("b", "bee"));
        ASSERT_TRUE(store->SetInt("键", -3));
        ASSERT_TRUE(store->SetFloat("a", 0.1f));
        ASSERT_TRUE(store->SetInt("", INT_MIN));
        ASSERT_TRUE(store->SetInt("B", 2));
        ASSERT_TRUE(store->SetString("ab", ""));
    }
    auto store = Open();
    ASSERT_NE(store, nullptr);
    // Byte order puts "B" (0x42) before "a" (0x61), and the UTF-8 key, which starts with 0xE9,
    // after all ASCII keys. The float is written as a widened 0.1f because the double 0.1 is a
    // different number.
    const std::vector<PreferenceStore::Entry> expected = {
        {"", PrefType::Int, INT_MIN, 0.0, ""},
        {"B", PrefType::Int, 2, 0.0, ""},
        {"a", PrefType::Float, 0, static_cast<double>(0.1f), ""},
        {"ab", PrefType::String, 0, 0.0, ""},
        {"b", PrefType::String, 0, 0.0, "bee"},
        {"键", PrefType::Int, -3, 0.0, ""},
    };
    const auto entries = store->Entries();
    ASSERT_EQ(entries.size(), expected.size());
    for (std::size_t n = 0; n < expected.size(); ++n) {
        SCOPED_TRACE("entry " + std::to_string(n));
        EXPECT_EQ(entries[n].key, expected[n].key);
        EXPECT_EQ(entries[n].type, expected[n].type);
        // Only the field that belongs to the type is compared; the others in the expected entries
        // are fillers.
        switch (expected[n].type) {
            case PrefType::Int:
                EXPECT_EQ(entries[n].i, expected[n].i);
                break;
            case PrefType::Float:
                EXPECT_EQ(entries[n].f, expected[n].f);
                break;
            case PrefType::String:
                EXPECT_EQ(entries[n].s, expected[n].s);
                break;
        }
    }
}

// Reads the table without the store, to pin down the format on disk: the number used for each
// type, the kind of value SQLite holds, and the journal mode.
TEST_F(PreferenceStoreTest, FileIsWalDatabaseWithTypedValues) {
    {
        auto store = Open();
        ASSERT_NE(store, nullptr);
        ASSERT_TRUE(store->SetInt("i", 1));
        ASSERT_TRUE(store->SetFloat("f", 1.0f));
        ASSERT_TRUE(store->SetString("s", "1"));
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    std::vector<std::string> rows;
    const char* sql =
        "SELECT key || ' ' || type || ' ' || typeof(value) FROM prefs ORDER BY key;"
        "PRAGMA journal_mode;";
    // Has no captures, so it can serve as a C callback; the vector comes in through the void
    // pointer. Returning 0 tells SQLite to continue, and a NULL column is replaced because a
    // std::string cannot be built from a null pointer.
    auto collect = [](void* out, int, char** values, char**) {
        static_cast<std::vector<std::string>*>(out)->push_back(values[0] != nullptr ? values[0] : "NULL");
        return 0;
    };
    const int rc = sqlite3_exec(db, sql, collect, &rows, nullptr);
    // Copied before the close, since the text belongs to the connection.
    const std::string message = sqlite3_errmsg(db);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
    // 1.0f has to be held as a real even though it is a whole number.
    EXPECT_EQ(rows, (std::vector<std::string>{"f 1 real", "i 0 integer", "s 2 text", "wal"}));
}

// Rows whose type column disagrees with the value they hold: the value decides.
TEST_F(PreferenceStoreTest, RowEditedToAnotherKindIsReadAsWhatItHolds) {
    {
        // Opened and closed only to create the prefs table for the INSERT below.
        auto store = Open();
        ASSERT_NE(store, nullptr);
    }
    // A value the next set would otherwise overwrite unseen.
    ExecSql(file_,
            "INSERT INTO prefs VALUES('int holding text', 0, 'lots'), ('text holding int', 2, 42),"
            "('int holding real', 0, 2.5), ('nothing', 0, NULL), ('bytes', 2, x'0102');");
    auto store = Open();
    ASSERT_NE(store, nullptr);
    ExpectOnly(*store, "int holding text", "lots"s);
    EXPECT_EQ(store->GetInt("text holding int", kNoInt), 42);
    // The type column says 2, as for a string, but the entry is reported as an int because 42 is
    // what the row holds.
    EXPECT_EQ(store->Find("text holding int")->type, PrefType::Int);
    ExpectOnly(*store, "int holding real", 2.5f);
    // NULL and a blob are none of the three kinds, so these keys count as absent.
    EXPECT_FALSE(store->HasKey("nothing"));
    EXPECT_FALSE(store->HasKey("bytes"));
}

// Makes the table refuse changes and compares two kinds of write: string sets and deletes, which
// fail at once, and number sets, which are accepted and wait until the table takes them.
TEST_F(PreferenceStoreTest, FailedWriteLeavesStoredAndCachedValuesUnchanged) {
    auto store = Open();
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->SetInt("kept", 1));
    ASSERT_TRUE(store->SetString("other", "x"));

    // Another connection makes every change to the table fail, as a full disk would.
    const std::string fail = " ON prefs BEGIN SELECT RAISE(ABORT, 'disk is full'); END;";
    ExecSql(file_, "CREATE TRIGGER no_insert BEFORE INSERT" + fail +      //
                       "CREATE TRIGGER no_update BEFORE UPDATE" + fail +  //
                       "CREATE TRIGGER no_delete BEFORE DELETE" + fail);

    // Changes committed on the spot fail and change nothing.
    const std::pair<const char*, std::function<bool(PreferenceStore&)>> writes[] = {
        {"SetString", [](PreferenceStore& s) { return s.SetString("kept", "2"); }},
        {"SetString on a new key", [](PreferenceStore& s) { return s.SetString("new", "2"); }},
        {"DeleteKey", [](PreferenceStore& s) { return s.DeleteKey("kept"); }},
        {"DeleteAll", [](PreferenceStore& s) { return s.DeleteAll(); }},
    };
    for (const auto& [name, write] : writes) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(write(*store));
        EXPECT_NE(store->LastError().find("disk is full"), std::string::npos) << store->LastError();
        EXPECT_NE(store->LastError().find(file_.string()), std::string::npos) << store->LastError();
        // The getters must still give the old values, so a failed write may not have touched the
        // cache either.
        ExpectOnly(*store, "kept", 1);
        ExpectOnly(*store, "other", "x"s);
        EXPECT_FALSE(store->HasKey("new"));
        EXPECT_EQ(store->Entries().size(), 2u);
    }

    // Int and float sets are journaled: taken at once, kept through the failure, folded once the table
    // takes them again; a change committed on the spot waits for them.
    EXPECT_TRUE(store->SetInt("kept", 2));
    EXPECT_TRUE(store->SetFloat("new", 2.0f));
    ExpectOnly(*store, "kept", 2);
    // Flush tries to move the waiting numbers into the table and meets the trigger; they must
    // outlast this failure.
    EXPECT_FALSE(store->Flush());
    EXPECT_NE(store->LastError().find("disk is full"), std::string::npos) << store->LastError();
    // Fails although only a string is set, because the waiting number sets have to be written
    // before it.
    EXPECT_FALSE(store->SetString("other", "y"));
    ExpectOnly(*store, "other", "x"s);

    ExecSql(file_, "DROP TRIGGER no_insert; DROP TRIGGER no_update; DROP TRIGGER no_delete;");
    EXPECT_TRUE(store->Flush()) << store->LastError();
    EXPECT_TRUE(store->SetString("other", "z")) << store->LastError();
    // A write that succeeds clears the message of the earlier failure.
    EXPECT_EQ(store->LastError(), "");

    // Open runs before the assignment destroys the old store, so for a moment both have the file
    // open.
    store = Open();
    ASSERT_NE(store, nullptr);
    ExpectOnly(*store, "kept", 2);
    ExpectOnly(*store, "new", 2.0f);
    ExpectOnly(*store, "other", "z"s);
}

// SQLite stores a NaN as NULL, and a row with NULL reads as an absent key, so accepting one would
// lose the previous value. The reopened store shows that 1.5 is still what the file holds.
TEST_F(PreferenceStoreTest, NaNIsRefusedAndKeepsThePreviousValue) {
    {
        auto store = Open();
        ASSERT_NE(store, nullptr);
        ASSERT_TRUE(store->SetFloat("gamma", 1.5f));
        EXPECT_FALSE(store->SetFloat("gamma", std::numeric_limits<float>::quiet_NaN()));
        EXPECT_FALSE(store->LastError().empty());
        ExpectOnly(*store, "gamma", 1.5f);
    }
    auto store = Open();
    ASSERT_NE(store, nullptr);
    ExpectOnly(*store, "gamma", 1.5f);
}

TEST_F(PreferenceStoreOpenTest, CreatesMissingParentFolders) {
    // Two folder levels are absent, so creating just the last one would not be enough.
    const fs::path file = dir_ / "a" / "b" / "prefs.db";
    std::string error;
    {
        auto store = PreferenceStore::Open(file, error);
        ASSERT_NE(store, nullptr) << error;
        EXPECT_EQ(store->File(), file);
        ASSERT_TRUE(store->SetInt("x", 1));
    }
    auto store = PreferenceStore::Open(file, error);
    ASSERT_NE(store, nullptr) << error;
    ExpectOnly(*store, "x", 1);
}

// A database that already has tables of its own gains the prefs table and keeps the rest.
TEST_F(PreferenceStoreOpenTest, KeepsOtherTablesOfAnExistingDatabase) {
    ExecSql(file_, "CREATE TABLE notes(text TEXT); INSERT INTO notes VALUES('keep me');");
    {
        auto store = Open();
        ASSERT_NE(store, nullptr);
        ASSERT_TRUE(store->SetInt("x", 1));
    }
    // The matching rows are copied into a new table, which fails if "notes" is gone; counting them
    // afterwards shows whether the text survived too.
    ExecSql(file_, "CREATE TABLE checked AS SELECT * FROM notes WHERE text = 'keep me';");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    // Starts at -1, so a callback that never ran does not look like a count of zero.
    int rows = -1;
    auto count = [](void* out, int, char** values, char**) {
        *static_cast<int*>(out) = std::atoi(values[0]);
        return 0;
    };
    EXPECT_EQ(sqlite3_exec(db, "SELECT count(*) FROM checked", count, &rows, nullptr), SQLITE_OK);
    sqlite3_close(db);
    EXPECT_EQ(rows, 1);
}

TEST_F(PreferenceStoreOpenTest, EmptyFileBecomesAStore) {
    // What a process killed during its first Open may leave behind.
    WriteBytes(file_, "");
    {
        // SQLite takes a file of zero bytes for a new, empty database, so this is not refused like
        // the files in kBadFiles.
        auto store = Open();
        ASSERT_NE(store, nullptr);
        ASSERT_TRUE(store->SetString("x", "y"));
    }
    auto store = Open();
    ASSERT_NE(store, nullptr);
    ExpectOnly(*store, "x", "y"s);
}

struct BadFile {
    const char* name;
    void (*make)(const fs::path& file);
    // An empty text is found in any string, so "" accepts whatever reason is given.
    const char* reason;  // expected in the error
};

const BadFile kBadFiles[] = {
    {"text file", [](const fs::path& f) { WriteBytes(f, "volume=3\nname='player'\n"); }, "not a database"},
    {"binary bytes",
     [](const fs::path& f) {
         std::string bytes;
         // Fills two pages' worth of bytes in a fixed pattern that starts 0x00, 0xDD and so cannot
         // be taken for SQLite's file signature. The largest product is below 65 million and fits
         // an int.
         for (int n = 0; n < 8192; ++n) bytes.push_back(static_cast<char>((n * 7919) >> 3));
         WriteBytes(f, bytes);
     },
     "not a database"},
    {"database header with junk",
     [](const fs::path& f) { WriteBytes(f, "SQLite format 3\0"s + std::string(4080, '\xab')); }, ""},
    {"folder",
     [](const fs::path& f) {
         // The file inside lets the snapshot show that the folder's contents were left alone too.
         fs::create_directory(f);
         WriteBytes(f / "inside", "data");
     },
     ""},
    {"prefs table of another shape",
     [](const fs::path& f) {
         // A sound database, so SQLite opens it without complaint; the refusal has to come from a
         // look at the table's columns.
         ExecSql(f,
                 "CREATE TABLE prefs(name TEXT PRIMARY KEY, data BLOB);"
                 "INSERT INTO prefs VALUES('a', x'00');");
     },
     "prefs"},
    {"prefs table with an extra column",
     [](const fs::path& f) {
         // All the needed columns are there, and one more: the shape has to match exactly.
         ExecSql(f,
                 "CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER, value, note TEXT);"
                 "INSERT INTO prefs VALUES('a', 0, 1, 'n');");
     },
     "prefs"},
    {"prefs table without a primary key",
     [](const fs::path& f) { ExecSql(f, "CREATE TABLE prefs(key TEXT, type INTEGER, value);"); }, "prefs"},
    {"prefs view",
     [](const fs::path& f) {
         // Offers columns with the right names, but from a view, so checking names alone would
         // accept it.
         ExecSql(f,
                 "CREATE TABLE t(x); INSERT INTO t VALUES('a');"
                 "CREATE VIEW prefs AS SELECT x AS key, 2 AS type, x AS value FROM t;");
     },
     "prefs"},
};

// Demands an error of a single line that names the file, contains the given reason and has some
// text after the path.
void ExpectOneLineNaming(const std::string& error, const fs::path& file, const std::string& reason) {
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    EXPECT_NE(error.find(reason), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    // The 2 leaves room for a separator such as ": ". If the path ends at position 34, the message
    // must be longer than 36 characters, so a bare path with nothing behind it fails.
    EXPECT_GT(error.size(), error.find(file.string()) + file.string().size() + 2) << "no reason: " << error;
}

TEST_F(PreferenceStoreOpenTest, RefusesFileThatIsNotAStoreAndLeavesItUntouched) {
    int n = 0;
    for (const BadFile& bad : kBadFiles) {
        SCOPED_TRACE(bad.name);
        // Each case has a numbered folder of its own, so its snapshot holds nothing from the
        // others.
        const fs::path folder = dir_ / std::to_string(n++);
        const fs::path file = folder / "prefs.db";
        fs::create_directory(folder);
        bad.make(file);
        // Taken after the bad file is made and before Open, so any difference comes from Open.
        // This includes side files it might leave in the folder.
        const auto before = Snapshot(folder);

        std::string error;
        EXPECT_EQ(PreferenceStore::Open(file, error), nullptr);
        ExpectOneLineNaming(error, file, bad.reason);
        EXPECT_EQ(Snapshot(folder), before);
    }
}

TEST_F(PreferenceStoreOpenTest, ReportsPathBelowARegularFile) {
    WriteBytes(dir_ / "plain", "x");
    const auto before = Snapshot(dir_);
    // First the regular file is the direct parent, then it lies one level higher and "sub" would
    // have to be created below it.
    for (const fs::path& file : {dir_ / "plain" / "prefs.db", dir_ / "plain" / "sub" / "prefs.db"}) {
        SCOPED_TRACE(file.string());
        std::string error;
        EXPECT_EQ(PreferenceStore::Open(file, error), nullptr);
        ExpectOneLineNaming(error, file, "");
    }
    EXPECT_EQ(Snapshot(dir_), before);
}

// With the folder write-protected, neither a new store, nor one in a new subfolder, nor an
// existing one may open.
TEST_F(PreferenceStoreOpenTest, ReportsReadOnlyFolder) {
    const fs::path folder = dir_ / "locked";
    {
        // Must be made while the folder can still be written to.
        std::string error;
        auto store = PreferenceStore::Open(folder / "existing.db", error);
        ASSERT_NE(store, nullptr) << error;
        ASSERT_TRUE(store->SetInt("x", 1));
    }
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    // Gives the write permission back however the test ends, including a skip or a failed ASSERT,
    // so that the folder can be cleaned up. The error_code overload is used because an exception
    // leaving a destructor would end the program.
    struct Unlock {
        fs::path folder;
        ~Unlock() {
            std::error_code ec;
            fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ec);
        }
    } unlock{folder};

    // Some users, such as root, can write in spite of the permission bits. If the probe file
    // appears, the checks below would mean nothing and the test is skipped.
    std::ofstream(folder / "probe").put('x');
    if (fs::exists(folder / "probe")) GTEST_SKIP() << "permission bits do not stop this user from writing";

    const auto before = Snapshot(folder);
    // existing.db is itself still writable, but a WAL database also needs side files in its
    // folder, and those cannot be created.
    for (const char* name : {"prefs.db", "sub/prefs.db", "existing.db"}) {
        const fs::path file = folder / name;
        SCOPED_TRACE(file.string());
        std::string error;
        EXPECT_EQ(PreferenceStore::Open(file, error), nullptr);
        ExpectOneLineNaming(error, file, "");
    }
    EXPECT_EQ(Snapshot(folder), before);
}

// Here the folder stays writable and only the file is protected, so Open must refuse a store that
// it could read but not change.
TEST_F(PreferenceStoreOpenTest, ReportsReadOnlyFile) {
    {
        auto store = Open();
        ASSERT_NE(store, nullptr);
        ASSERT_TRUE(store->SetInt("x", 1));
    }
    fs::permissions(file_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // Append mode tests for write access without cutting or changing the file. As with the folder,
    // a user who is not held back by the bits skips the test.
    if (std::ofstream(file_, std::ios::app).good()) GTEST_SKIP() << "permission bits do not stop this user";

    const std::string bytes = ReadBytes(file_);
    std::string error;
    EXPECT_EQ(PreferenceStore::Open(file_, error), nullptr);
    ExpectOneLineNaming(error, file_, "");
    // Only the store's own file is compared here, not the rest of the folder.
    EXPECT_EQ(ReadBytes(file_), bytes);
}

}  // namespace
