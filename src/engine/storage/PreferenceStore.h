#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PrefsJournal;

enum class PrefType { Int, Float, String };

// Key-value preferences kept in one SQLite file (WAL journal, table `prefs`).
//
// Every setter and delete is committed before it returns, so a change survives the process being
// killed right afterwards; BeginGroup/CommitGroup make several changes one commit instead. The log is
// copied back into the database by the writer thread, never inside a caller's commit.
//
// Int and float sets outside a group take the fast path: they are appended to a memory-mapped journal
// next to the file ("<file>.pending", see PrefsJournal), which a killed process leaves to the kernel, and
// the writer thread folds them into the database in order; every other change first folds what is
// still pending, and so does Flush. A new Open replays what the database does not yet hold. A folded
// value that the database refuses stays in the journal and is tried again (logged), so such a set
// still returns true; the database remains the store of record. Values are cached in memory at open: getters never touch the database,
// and the cache changes only after a write has committed. A getter returns its default when the
// key is missing or holds another type (GetInt also for a stored integer outside int). A row whose
// value is not of the type the row names (a tool's edit) is read as the kind of value it holds; NULL
// and blob values are left out.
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

    // What a damaged store was moved to and what came back from it.
    struct Recovery {
        std::filesystem::path keptAs;       // the damaged file, moved aside under a dated name
        std::string reason;                 // what was wrong with it
        std::size_t recovered = 0;          // values carried over into the new file
        std::vector<std::string> lostKeys;  // keys known to be lost, sorted
        bool unnamedLoss = false;           // values may be lost whose keys could not be read
    };

    /// Opens or creates `file`, creating its parent folders. Returns nullptr and sets `error` to one
    /// line naming the file on failure. A file that is not a usable store is never modified.
    static std::unique_ptr<PreferenceStore> Open(const std::filesystem::path& file, std::string& error);

    /// As Open, but a damaged file (not a database, malformed pages, truncated, a prefs table of another
    /// shape) is moved aside under a dated name, what can still be read is carried into a new file and
    /// the store opens with it; the loss is logged and LastRecovery/TakeRecoveryNotice tell of it. Files
    /// that cannot be opened for other reasons (read-only, a folder, locked) are refused as by Open.
    static std::unique_ptr<PreferenceStore> OpenOrRecover(const std::filesystem::path& file, std::string& error);

    /// Opens an existing store for reading only (a read-only file or folder will do); every change
    /// fails. Nothing on disk is created or modified.
    static std::unique_ptr<PreferenceStore> OpenReadOnly(const std::filesystem::path& file, std::string& error);

    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;
    ~PreferenceStore();

    // Setters replace any previous value and type of `key`. They return false and set LastError()
    // when the write fails; the stored and cached values are then unchanged. NaN is refused. A write
    // that finds the file damaged (at run time) moves it aside, writes every value the store holds
    // into a new file, tells of it as OpenOrRecover does, and is then made again.
    bool SetInt(std::string_view key, int value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);
    bool DeleteKey(std::string_view key);
    bool DeleteAll();

    /// Moves the value of `from`, with its stored type, to the absent key `to` in one commit. False
    /// (LastError set, nothing changed) when `from` is absent or `to` exists.
    bool RenameKey(std::string_view from, std::string_view to);

    /// Starts a group: the changes until CommitGroup are one transaction, stored all together or not at
    /// all (a process killed before CommitGroup returns keeps none of them). Getters see the group's
    /// values at once. Groups nest: an inner group joins the outer one. False when the group cannot start.
    bool BeginGroup();
    /// Ends the innermost group; the outermost commits. False, with every value of the group taken back,
    /// when the commit fails or a change of the group failed or was rolled back.
    bool CommitGroup();
    /// Ends the innermost group, taking back every change of the whole group (the outer one fails too).
    void RollbackGroup();
    bool InGroup() const { return groupDepth_ > 0; }

    // Sets `key` to `value` in the cache now (getters and Entries() see it at once) and queues the row
    // for the writer thread. Pending values of one key coalesce: only the latest is written, and writes
    // of a key land in the order they were made. A later synchronous set or delete of the key wins: it
    // drops the pending value once it has committed itself. A deferred write that fails is logged here
    // (at the next deferred set or Flush), keeps its cached value and is tried again by Flush.
    void SetStringDeferred(std::string_view key, std::string value);

    // Waits (without spinning) until every deferred write has committed, then writes once more any
    // value whose deferred write failed. False when a value is still not stored; each failure is logged.
    // The destructor flushes. Inside a group a deferred set is part of the group and Flush waits for
    // nothing (false when a value is still not stored).
    bool Flush();

    // Synchronous changes are already committed by their setter; kept for callers that save
    // explicitly. Deferred writes are committed by Flush.
    void Save() {}

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    bool HasKey(std::string_view key) const;
    /// The stored value of `key` with its type, whatever getter it would suit; nullopt when absent.
    std::optional<Entry> Find(std::string_view key) const;

    // All entries, sorted by key (byte order).
    std::vector<Entry> Entries() const;

    const std::filesystem::path& File() const { return file_; }

    // Error of the most recent write; empty when it succeeded.
    const std::string& LastError() const { return lastError_; }

    /// The latest recovery of a damaged file (at open or at run time); nullopt when none happened.
    const std::optional<Recovery>& LastRecovery() const { return recovery_; }
    /// True once after each recovery: the game tells the player, once, that stored data was repaired.
    bool TakeRecoveryNotice() { return std::exchange(recoveryNotice_, false); }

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

    // A row read back from a damaged file.
    struct Row {
        std::string key;
        Value value;
    };
    // A cached value as it was before a group changed it (nullopt: absent).
    struct Undo {
        std::string key;
        std::optional<Value> value;
    };

    explicit PreferenceStore(std::filesystem::path file);

    // Opens the database, checks or creates the schema and loads the cache; returns the reason on
    // failure, with damaged_ set when the reason is the file's content.
    std::string Initialize(bool readOnly = false, bool replay = true);
    // Opens the journal and folds into the database what it holds beyond the database's mark.
    std::string OpenJournal();
    // Int or float set through the journal; false when the journal cannot take it (then made directly).
    bool JournalPut(std::string_view key, const Value& value);
    // Folds the journal's pending records into `db` in one transaction; commitMutex_ held. Returns the
    // error, empty on success, and whether the file is damaged.
    std::string FoldJournal(sqlite3* db, bool& damaged);
    // Folds on the main connection; commitMutex_ held. False (LastError set) when it fails.
    bool DrainJournal();
    std::string CheckSchema();
    std::string CheckPages();
    bool Prepare(const char* sql, Statement& statement, unsigned flags = 0);
    std::string LoadCache();
    void Close();

    // Moves the damaged file (and its log) aside, opens a new one holding `rows` and records the
    // recovery; returns the reason when the new file cannot be made.
    std::string Rebuild(const std::string& reason, std::vector<Row> rows, std::vector<std::string> lostKeys,
                        bool unnamedLoss);
    // After a change found the file damaged: rebuilds it from the cache. True when the store works again.
    bool RecoverFromCache();

    bool Put(std::string_view key, Value value);
    // Runs one change; when it finds the file damaged outside a group, recovers and runs it once more.
    template <class Change>
    bool Apply(Change&& change);
    // Writes one row through the main connection; the cache is not touched.
    bool WriteRow(std::string_view key, const Value& value);
    // Caches `value` (nullopt: absent) for `key`, remembering the old one while a group runs.
    void Cache(std::string_view key, std::optional<Value> value);
    // After a synchronous change of `key` has committed: its pending deferred value is stale.
    void Supersede(std::string_view key);
    // Logs the writer's failures and marks their keys for Flush to write again.
    void ReportDeferredFailures();
    bool Exec(const char* sql);
    bool Run(sqlite3_stmt* statement, int bindResult);
    bool Fail(std::string_view reason);
    // The writer, started on first need; null when no thread can be had.
    DeferredWriter* Writer();
    void EndGroup(bool commit);
    void CheckpointIfDue();

    std::filesystem::path file_;
    Database db_;  // declared before the statements so that they are finalized first
    Statement upsert_;
    Statement deleteOne_;
    Statement deleteAll_;
    Statement rename_;
    std::map<std::string, Value, std::less<>> cache_;
    std::set<std::string, std::less<>> unsaved_;  // keys whose deferred write failed
    std::string lastError_;
    bool lastDamaged_ = false;  // the most recent failure found the file damaged
    bool damaged_ = false;      // Initialize failed on the file's content
    bool readOnly_ = false;
    int walPages_ = 0;  // pages in the log after the main connection's latest commit
    int checkpointAt_ = 500;  // log pages at which the next checkpoint is asked for
    int groupDepth_ = 0;
    bool groupDoomed_ = false;  // a change of the running group failed or was rolled back
    bool groupClearedAll_ = false;  // the running group deleted every key
    std::string groupError_;        // why the running group is doomed
    // Held across every commit, the writer's and this connection's, so that the two never wait on each
    // other's SQLite lock; held for the whole of a group.
    std::mutex commitMutex_;
    std::unique_lock<std::mutex> groupCommits_;  // held while a group runs
    std::vector<Undo> undo_;                     // the running group's first change of each key
    std::optional<Recovery> recovery_;
    std::unique_ptr<PrefsJournal> journal_;  // null when it cannot be had: every set is then direct
    std::uint64_t nextSeq_ = 1;              // of the next journal record
    std::uint64_t carriedSeq_ = 0;           // journal mark read back from a damaged file
    std::atomic<std::uint64_t> folded_{0};   // journal generation << 32 | offset folded so far
    bool recoveryNotice_ = false;
    std::unique_ptr<DeferredWriter> writer_;  // null until the first deferred write or checkpoint
};

}  // namespace engine
