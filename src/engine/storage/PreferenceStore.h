#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

enum class PrefType { Int, Float, String };

// Key-value preferences kept in one SQLite file (WAL journal, table `prefs`).
//
// Every setter and delete is committed before it returns, so a change survives the process being
// killed right afterwards. Values are cached in memory at open: getters never touch the database,
// and the cache changes only after a write has committed. A getter returns its default when the
// key is missing or holds another type (GetInt also for a stored integer outside int). Rows whose
// value does not match their type are skipped at open.
//
// Large values that change often can be written deferred (SetStringDeferred): the cache changes at
// once and the row is committed later by the store's writer thread on its own connection. That thread
// is the store's only one; every public call belongs to one (the main) thread. One store per file.
class PreferenceStore {
public:
    using PrefType = engine::PrefType;

    struct Entry {
        std::string key;
        PrefType type;
        std::int64_t i;  // set for Int
        double f;        // set for Float
        std::string s;   // set for String
    };

    // Opens or creates `file`, creating its parent folders. Returns nullptr and sets `error` to one
    // line naming the file on failure. A file that is not a usable store is never modified.
    static std::unique_ptr<PreferenceStore> Open(const std::filesystem::path& file, std::string& error);

    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;
    ~PreferenceStore();

    // Setters replace any previous value and type of `key`. They return false and set LastError()
    // when the write fails; the stored and cached values are then unchanged. NaN is refused.
    bool SetInt(std::string_view key, int value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);
    bool DeleteKey(std::string_view key);
    bool DeleteAll();

    // Sets `key` to `value` in the cache now (getters and Entries() see it at once) and queues the row
    // for the writer thread. Pending values of one key coalesce: only the latest is written, and writes
    // of a key land in the order they were made. A later synchronous set or delete of the key wins: it
    // drops the pending value once it has committed itself. A deferred write that fails is logged here
    // (at the next deferred set or Flush), keeps its cached value and is tried again by Flush.
    void SetStringDeferred(std::string_view key, std::string value);

    // Waits (without spinning) until every deferred write has committed, then writes once more any
    // value whose deferred write failed. False when a value is still not stored; each failure is logged.
    // The destructor flushes.
    bool Flush();

    // Synchronous changes are already committed by their setter; kept for callers that save
    // explicitly. Deferred writes are committed by Flush.
    void Save() {}

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    bool HasKey(std::string_view key) const;

    // All entries, sorted by key (byte order).
    std::vector<Entry> Entries() const;

    const std::filesystem::path& File() const { return file_; }

    // Error of the most recent write; empty when it succeeded.
    const std::string& LastError() const { return lastError_; }

private:
    // Alternative index matches PrefType.
    using Value = std::variant<std::int64_t, double, std::string>;

    struct DatabaseCloser {
        void operator()(sqlite3* db) const noexcept;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const noexcept;
    };
    using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

    // The writer thread with its queue; started by the first deferred write.
    class DeferredWriter;

    explicit PreferenceStore(std::filesystem::path file);

    // Opens the database, checks or creates the schema and loads the cache; returns the reason on failure.
    std::string Initialize();
    std::string CheckSchema();
    bool Prepare(const char* sql, Statement& statement, unsigned flags = 0);
    std::string LoadCache();

    bool Put(std::string_view key, Value value);
    // Writes one row through the main connection; the cache is not touched.
    bool WriteRow(std::string_view key, const Value& value);
    // After a synchronous change of `key` has committed: its pending deferred value is stale.
    void Supersede(std::string_view key);
    // Logs the writer's failures and marks their keys for Flush to write again.
    void ReportDeferredFailures();
    bool Run(sqlite3_stmt* statement, int bindResult);
    bool Fail(std::string_view reason);

    std::filesystem::path file_;
    Database db_;  // declared before the statements so that they are finalized first
    Statement upsert_;
    Statement deleteOne_;
    Statement deleteAll_;
    std::map<std::string, Value, std::less<>> cache_;
    std::set<std::string, std::less<>> unsaved_;  // keys whose deferred write failed
    std::string lastError_;
    std::unique_ptr<DeferredWriter> writer_;  // null until the first deferred write
};

}  // namespace engine
