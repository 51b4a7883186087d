#include "engine/storage/PreferenceStore.h"

#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <ctime>
#include <functional>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/core/Logger.h"
#include "engine/storage/PrefsJournal.h"

namespace engine {

namespace {

constexpr int kBusyTimeoutMs = 2000;
// Pages in the log at which a commit asks the writer thread to copy the log back into the database.
// Neither connection checkpoints inside its commits (their wal hooks replace SQLite's own).
constexpr int kCheckpointPages = 500;
// How long the store must stay without a commit before the writer copies back what the last
// checkpoint left.
constexpr std::chrono::milliseconds kQuietCheckpoint{50};
// Niceness of the writer thread (the game's threads keep the process's own).
constexpr int kWriterNice = 10;
// Attempts of a salvage scan to step over damaged pages before it gives up.
constexpr int kSalvageAttempts = 512;

// Counts the log's pages after each commit into the int at `pages`.
int CountWalPages(void* pages, sqlite3*, const char*, int count) {
    *static_cast<int*>(pages) = count;
    return SQLITE_OK;
}

// Malformed pages, or a file that is not a database at all.
bool IsDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// `file` with ".damaged-YYYYMMDD-HHMMSS" appended (then "-2", "-3", ... when taken), local time.
std::filesystem::path DatedName(const std::filesystem::path& file) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = file.string() + ".damaged-" + stamp;
    std::error_code ec;
    std::filesystem::path name = base;
    for (int n = 2; std::filesystem::exists(name, ec) || std::filesystem::exists(name.string() + "-wal", ec); ++n) {
        name = base + "-" + std::to_string(n);
    }
    return name;
}

// Column `type` of table prefs holds the PrefType value.
constexpr int TypeCode(PrefType type) {
    return static_cast<int>(type);
}

std::string Message(sqlite3* db) {
    return db != nullptr ? sqlite3_errmsg(db) : "out of memory";
}

// Binds exact bytes; a default string_view has no data pointer, which SQLite would bind as NULL.
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    return sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC,
                               SQLITE_UTF8);
}

constexpr const char* kUpsertSql =
    "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";

using StoredValue = std::variant<std::int64_t, double, std::string>;

// Column `column` of `row` as the type code `type` names it. A value of another kind (a tool's edit)
// is taken as what it holds, so that it is seen, and can be kept aside, rather than left out and then
// overwritten; NULL and blobs give nothing.
std::optional<StoredValue> ReadValue(sqlite3_stmt* row, int column, int type) {
    const int storage = sqlite3_column_type(row, column);
    if (type == TypeCode(PrefType::Float) && storage == SQLITE_INTEGER) {
        return StoredValue(std::in_place_index<1>, sqlite3_column_double(row, column));
    }
    switch (storage) {
        case SQLITE_INTEGER:
            return StoredValue(std::in_place_index<0>, sqlite3_column_int64(row, column));
        case SQLITE_FLOAT:
            return StoredValue(std::in_place_index<1>, sqlite3_column_double(row, column));
        case SQLITE_TEXT: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
            return StoredValue(std::in_place_index<2>,
                               std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(row, column))));
        }
        default:
            return std::nullopt;
    }
}

std::string WriteError(const std::filesystem::path& file, std::string_view reason) {
    std::string error = "cannot write preference store " + file.string() + ": ";
    error += reason;
    return error;
}

void LogNotSaved(std::string_view key, std::string_view error) {
    std::string line = "preference '" + std::string(key) + "' not saved: ";
    line += error;
    Logger::Instance().Write(LogType::Error, line);
}

}  // namespace

// The writer thread. It shares nothing with the store but what `mutex_` guards (the queue, the
// in-flight flag, the failures, the checkpoint request); its connection lives and dies on the thread,
// inside Run. The store's `commitMutex_` guards no data: it is held across every commit, the writer's
// and the store's synchronous ones, so that the two connections never wait on each other's SQLite lock,
// and a synchronous write that holds it knows no deferred value of its key is half written. Checkpoints
// run outside it: the store's commits go on while the log is copied back.
class PreferenceStore::DeferredWriter {
public:
    struct Failure {
        std::string key;
        std::string error;
        bool damaged = false;  // the file's content is damaged
    };

    // Folds the journal through the given connection, with the commit mutex held; returns the error.
    using Fold = std::function<std::string(sqlite3*, bool& damaged)>;

    DeferredWriter(std::string database, std::filesystem::path file, std::mutex& commitMutex, Fold fold)
        : database_(std::move(database)),
          file_(std::move(file)),
          commitMutex_(commitMutex),
          fold_(std::move(fold)),
          thread_([this] { Run(); }) {}

    // Commits what is still queued, then ends the thread.
    ~DeferredWriter() {
        {
            const std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }

    DeferredWriter(const DeferredWriter&) = delete;
    DeferredWriter& operator=(const DeferredWriter&) = delete;

    // Queues `value` for `key`, replacing a value of the key that is still waiting.
    void Push(std::string_view key, std::string value) {
        {
            const std::lock_guard lock(mutex_);
            const auto it = std::find_if(pending_.begin(), pending_.end(),
                                         [&](const Pending& p) { return p.key == key; });
            if (it != pending_.end()) {
                it->value = std::move(value);
            } else {
                pending_.push_back({std::string(key), std::move(value)});
            }
        }
        wake_.notify_one();
    }

    // Asks for the journal to be folded soon; costs a lock only when no fold is asked for yet.
    void RequestFold() {
        if (foldAsked_.exchange(true, std::memory_order_acq_rel)) return;
        { const std::lock_guard lock(mutex_); }
        wake_.notify_one();
    }

    // Asks for the log to be copied back into the database soon, on this thread.
    void RequestCheckpoint() {
        {
            const std::lock_guard lock(mutex_);
            if (checkpoint_) return;
            checkpoint_ = true;
        }
        wake_.notify_one();
    }

    // Forgets the waiting value of `key`; only while the store's commit mutex is held.
    void Drop(std::string_view key) {
        const std::lock_guard lock(mutex_);
        std::erase_if(pending_, [&](const Pending& p) { return p.key == key; });
    }
    void DropAll() {
        const std::lock_guard lock(mutex_);
        pending_.clear();
    }

    void WaitIdle() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return pending_.empty() && !busy_; });
    }

    std::vector<Failure> TakeFailures() {
        const std::lock_guard lock(mutex_);
        return std::exchange(failures_, {});
    }

private:
    struct Pending {
        std::string key;
        std::string value;
    };
    struct Connection {
        Database db;  // declared before the statement so that it is finalized first
        Statement upsert;
        int walPages = 0;  // pages in the log after the last commit
    };

    void Run() {
        // Below the game's threads: on a busy machine the copying gives way to the frame.
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kWriterNice);
        Connection connection;  // opened by the first write or checkpoint
        std::unique_lock lock(mutex_);
        bool unfinished = false;  // the last checkpoint left frames that came in meanwhile
        for (;;) {
            const auto work = [this] {
                return stop_ || checkpoint_ || !pending_.empty() || foldAsked_.load(std::memory_order_acquire);
            };
            if (unfinished) {
                // Copies the rest once the store has been quiet for a while: the log restarts from its
                // beginning only after a checkpoint during which nothing was committed.
                if (!wake_.wait_for(lock, kQuietCheckpoint, work)) checkpoint_ = true;
            } else {
                wake_.wait(lock, work);
            }
            const bool fold = foldAsked_.exchange(false, std::memory_order_acq_rel);
            if (pending_.empty() && !checkpoint_ && !fold) return;  // stopped with nothing left
            if (fold && pending_.empty()) {
                lock.unlock();
                {
                    const std::lock_guard commit(commitMutex_);
                    Folded(connection);
                }
                lock.lock();
            }
            if (!pending_.empty()) {
                lock.unlock();
                std::unique_lock commit(commitMutex_);  // order: commitMutex_, then mutex_
                lock.lock();
                if (!pending_.empty()) {
                    Pending item = std::move(pending_.front());
                    pending_.erase(pending_.begin());
                    busy_ = true;
                    lock.unlock();
                    // Journal records made before this value land first.
                    Folded(connection);
                    bool damaged = false;
                    std::string error = Write(connection, item.key, item.value, damaged);
                    lock.lock();
                    busy_ = false;
                    if (!error.empty()) failures_.push_back({std::move(item.key), std::move(error), damaged});
                }
                commit.unlock();
                if (pending_.empty()) idle_.notify_all();
            }
            const bool asked = std::exchange(checkpoint_, false);
            if (asked || (connection.db && connection.walPages >= kCheckpointPages)) {
                lock.unlock();
                unfinished = !Checkpoint(connection);
                lock.lock();
            }
        }
    }

    // Copies the log back into the database file (with its sync) outside the commit lock, so that the
    // store's commits neither wait for it nor run one themselves.
    // Folds the journal on this thread's connection; commitMutex_ held. A failure is reported as the
    // writes' are (its key empty), once for each new error.
    void Folded(Connection& connection) {
        if (!connection.db && !Connect(connection).empty()) {
            Disconnect(connection);
            return;
        }
        bool damaged = false;
        std::string error = fold_(connection.db.get(), damaged);
        if (error.empty() || error == lastFoldError_) return;
        lastFoldError_ = error;
        const std::lock_guard lock(mutex_);
        failures_.push_back({std::string(), std::move(error), damaged});
    }

    // True when the whole log was copied back.
    bool Checkpoint(Connection& connection) const {
        if (!connection.db && !Connect(connection).empty()) {
            Disconnect(connection);
            return true;  // tried again at the next request
        }
        int logged = 0, copied = 0;
        const int rc = sqlite3_wal_checkpoint_v2(connection.db.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, &logged,
                                                 &copied);
        connection.walPages = 0;
        return rc != SQLITE_OK || copied >= logged;
    }

    static void Disconnect(Connection& connection) {
        connection.upsert.reset();  // the statement first: a connection with one does not close
        connection.db.reset();      // opened again by the next write
    }

    // Commits one row; returns the error, empty on success, and whether the file is damaged.
    std::string Write(Connection& connection, std::string_view key, std::string_view value, bool& damaged) const {
        if (!connection.db) {
            if (std::string reason = Connect(connection); !reason.empty()) {
                damaged = IsDamage(sqlite3_extended_errcode(connection.db.get()));
                Disconnect(connection);
                return WriteError(file_, reason);
            }
        }
        sqlite3_stmt* statement = connection.upsert.get();
        int rc = BindText(statement, 1, key);
        if (rc == SQLITE_OK) rc = sqlite3_bind_int(statement, 2, TypeCode(PrefType::String));
        if (rc == SQLITE_OK) rc = BindText(statement, 3, value);
        std::string reason;
        if (rc != SQLITE_OK) {
            reason = sqlite3_errstr(rc);
        } else if (sqlite3_step(statement) != SQLITE_DONE) {
            reason = Message(connection.db.get());
            damaged = IsDamage(sqlite3_extended_errcode(connection.db.get()));
        }
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        return reason.empty() ? reason : WriteError(file_, reason);
    }

    std::string Connect(Connection& connection) const {
        sqlite3* raw = nullptr;
        const int rc =
            sqlite3_open_v2(database_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        connection.db.reset(raw);
        if (rc != SQLITE_OK) return Message(raw);
        sqlite3_extended_result_codes(raw, 1);
        sqlite3_busy_timeout(raw, kBusyTimeoutMs);  // for other processes; this one's commits take turns
        // Replaces the automatic checkpoint inside the commit: Run checkpoints after the commit lock.
        sqlite3_wal_hook(raw, CountWalPages, &connection.walPages);
        // Synchronous is a setting of the connection, not of the file.
        if (sqlite3_exec(raw, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK) {
            return Message(raw);
        }
        sqlite3_stmt* statement = nullptr;
        const int prepared =
            sqlite3_prepare_v3(raw, kUpsertSql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
        connection.upsert.reset(statement);
        return prepared == SQLITE_OK ? std::string() : Message(raw);
    }

    const std::string database_;        // the file as SQLite names it (absolute)
    const std::filesystem::path file_;  // the file as errors name it

    std::mutex& commitMutex_;
    const Fold fold_;
    std::string lastFoldError_;  // this thread's only
    std::atomic<bool> foldAsked_{false};
    std::mutex mutex_;
    std::condition_variable wake_;  // work queued, a checkpoint or stop asked
    std::condition_variable idle_;  // queue empty and nothing in flight
    std::vector<Pending> pending_;  // at most one entry a key, oldest first
    std::vector<Failure> failures_;
    bool busy_ = false;  // a value was taken and is being written
    bool checkpoint_ = false;
    bool stop_ = false;
    std::thread thread_;  // last: starts once everything above exists
};

void PreferenceStore::DatabaseCloser::operator()(sqlite3* db) const noexcept {
    sqlite3_close(db);
}

void PreferenceStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const noexcept {
    sqlite3_finalize(statement);
}

PreferenceStore::PreferenceStore(std::filesystem::path file) : file_(std::move(file)) {}

PreferenceStore::~PreferenceStore() {
    if (groupDepth_ > 0) {
        groupDepth_ = 1;
        EndGroup(false);
    }
    Flush();
    writer_.reset();
}

namespace {

std::string OpenError(const std::filesystem::path& file, std::string_view reason) {
    const std::string name = file.empty() ? "(no name)" : file.string();
    std::string error = "cannot open preference store " + name + ": ";
    error += reason;
    return error;
}

// Everything still readable in a damaged file, found without writing to it.
struct Salvage {
    std::uint64_t journalMark = 0;  // the last journal record the file held
    std::vector<std::pair<std::string, StoredValue>> rows;
    std::vector<std::string> lostKeys;
    bool unnamedLoss = false;
};

// Reads rows in rowid order from `cursor` on (descending when `down`), stepping over rows that cannot
// be read: after an error the scan starts again past the last row read, ever further on, until it
// reads again. True when a scan reached the end with nothing skipped.
using RowSink = std::map<std::int64_t, std::pair<std::string, StoredValue>>;

bool ScanRows(sqlite3* db, bool down, RowSink& rows) {
    const char* sql = down ? "SELECT rowid, key, type, value FROM prefs WHERE rowid < ?1 ORDER BY rowid DESC"
                           : "SELECT rowid, key, type, value FROM prefs WHERE rowid > ?1 ORDER BY rowid";
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) return false;
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, sqlite3_finalize);
    std::int64_t cursor = down ? INT64_MAX : INT64_MIN;
    std::int64_t skip = 1;
    bool whole = true;
    for (int attempt = 0; attempt < kSalvageAttempts; ++attempt) {
        sqlite3_reset(raw);
        sqlite3_bind_int64(raw, 1, cursor);
        int rc = SQLITE_ROW;
        bool read = false;
        while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
            read = true;
            cursor = sqlite3_column_int64(raw, 0);
            const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(raw, 1));
            if (key == nullptr) continue;
            std::string name(key, static_cast<std::size_t>(sqlite3_column_bytes(raw, 1)));
            if (auto value = ReadValue(raw, 3, sqlite3_column_int(raw, 2))) rows[cursor] = {std::move(name), std::move(*value)};
        }
        if (rc == SQLITE_DONE) return whole;
        whole = false;
        if (read) skip = 1;
        if (down ? cursor < INT64_MIN + skip : cursor > INT64_MAX - skip) return false;
        cursor = down ? cursor - skip : cursor + skip;
        skip = skip > INT64_MAX / 2 ? skip : skip * 2;
    }
    return false;
}

Salvage SalvageRows(const std::filesystem::path& file) {
    Salvage salvage;
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, sqlite3_close);
    salvage.unnamedLoss = true;  // until the table is found whole, or its keys are
    if (rc != SQLITE_OK) return salvage;

    // Only a table of this store's shape can be read back.
    int columns = 0;
    sqlite3_exec(
        raw,
        "SELECT count(*) FROM pragma_table_info('prefs') WHERE lower(name) IN ('key', 'type', 'value')",
        [](void* out, int, char** values, char**) {
            *static_cast<int*>(out) = values[0] != nullptr ? std::atoi(values[0]) : 0;
            return 0;
        },
        &columns, nullptr);
    if (columns != 3) return salvage;
    sqlite3_exec(
        raw, "SELECT seq FROM prefs_journal",
        [](void* out, int, char** values, char**) {
            *static_cast<std::uint64_t*>(out) = values[0] != nullptr ? std::strtoull(values[0], nullptr, 10) : 0;
            return 0;
        },
        &salvage.journalMark, nullptr);

    RowSink rows;
    const bool whole = ScanRows(raw, false, rows);
    if (!whole) ScanRows(raw, true, rows);

    std::set<std::string, std::less<>> found;
    for (auto& [rowid, row] : rows) {
        if (!found.insert(row.first).second) continue;
        salvage.rows.push_back(std::move(row));
    }
    salvage.unnamedLoss = !whole;
    if (whole) return salvage;

    // The key index may still name what the table lost.
    sqlite3_stmt* keys = nullptr;
    if (sqlite3_prepare_v2(raw, "SELECT key FROM prefs ORDER BY key", -1, &keys, nullptr) != SQLITE_OK) {
        return salvage;
    }
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(keys)) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(keys, 0));
        if (key == nullptr) continue;
        std::string name(key, static_cast<std::size_t>(sqlite3_column_bytes(keys, 0)));
        if (found.find(name) == found.end()) salvage.lostKeys.push_back(std::move(name));
    }
    sqlite3_finalize(keys);
    salvage.unnamedLoss = step != SQLITE_DONE;
    return salvage;
}

}  // namespace

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const std::filesystem::path& file,
                                                       std::string& error) {
    std::unique_ptr<PreferenceStore> store(new PreferenceStore(file));
    if (std::string reason = store->Initialize(); !reason.empty()) {
        error = OpenError(file, reason);
        return nullptr;
    }
    error.clear();
    return store;
}

std::unique_ptr<PreferenceStore> PreferenceStore::OpenOrRecover(const std::filesystem::path& file,
                                                                std::string& error) {
    std::unique_ptr<PreferenceStore> store(new PreferenceStore(file));
    std::string reason = store->Initialize();
    if (reason.empty()) {
        error.clear();
        return store;
    }
    if (!store->damaged_) {
        error = OpenError(file, reason);
        return nullptr;
    }
    store->Close();
    std::error_code ec;
    Salvage salvage = SalvageRows(std::filesystem::absolute(file, ec));
    store->carriedSeq_ = salvage.journalMark;
    std::vector<Row> rows;
    rows.reserve(salvage.rows.size());
    for (auto& [key, value] : salvage.rows) rows.push_back({std::move(key), std::move(value)});
    if (std::string failed = store->Rebuild(reason, std::move(rows), std::move(salvage.lostKeys), salvage.unnamedLoss);
        !failed.empty()) {
        error = OpenError(file, reason + "; " + failed);
        return nullptr;
    }
    error.clear();
    return store;
}

std::unique_ptr<PreferenceStore> PreferenceStore::OpenReadOnly(const std::filesystem::path& file,
                                                               std::string& error) {
    std::unique_ptr<PreferenceStore> store(new PreferenceStore(file));
    if (std::string reason = store->Initialize(true); !reason.empty()) {
        error = OpenError(file, reason);
        return nullptr;
    }
    error.clear();
    return store;
}

std::string PreferenceStore::Initialize(bool readOnly, bool replay) {
    readOnly_ = readOnly;
    damaged_ = false;
    if (file_.empty()) return "no file name given";

    std::error_code ec;
    const std::filesystem::path parent = file_.parent_path();
    if (!parent.empty() && !readOnly) {
        std::filesystem::create_directories(parent, ec);
        if (ec) return "cannot create folder " + parent.string() + ": " + ec.message();
    }
    // An absolute name keeps SQLite from reading a relative one as ":memory:" or a URI.
    const std::filesystem::path absolute = std::filesystem::absolute(file_, ec);
    if (ec) return ec.message();

    sqlite3* raw = nullptr;
    if (readOnly) {
        if (!std::filesystem::is_regular_file(absolute, ec)) return "no such file";
        int rc = sqlite3_open_v2(absolute.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
        db_.reset(raw);
        // A read-only folder cannot take the log's index; without a log the file alone is the whole store.
        if (rc == SQLITE_OK) {
            rc = sqlite3_exec(db_.get(), "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        }
        const std::filesystem::path wal = absolute.string() + "-wal";
        const bool noLog = !std::filesystem::exists(wal, ec) || std::filesystem::file_size(wal, ec) == 0;
        if (rc != SQLITE_OK && noLog) {
            db_.reset();
            std::string uri = "file:";
            for (const char c : absolute.string()) {
                if (c == '%' || c == '?' || c == '#') {
                    static constexpr char kHex[] = "0123456789ABCDEF";
                    uri += '%';
                    uri += kHex[(static_cast<unsigned char>(c) >> 4) & 0xf];
                    uri += kHex[static_cast<unsigned char>(c) & 0xf];
                } else {
                    uri += c;
                }
            }
            uri += "?immutable=1";
            raw = nullptr;
            rc = sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
            db_.reset(raw);
        }
        if (rc != SQLITE_OK) return Message(db_.get());
        sqlite3_extended_result_codes(db_.get(), 1);
        sqlite3_busy_timeout(db_.get(), kBusyTimeoutMs);
        if (std::string reason = CheckSchema(); !reason.empty()) return reason;
        bool hasTable = false;
        sqlite3_exec(
            db_.get(), "SELECT 1 FROM sqlite_master WHERE name = 'prefs' COLLATE NOCASE AND type = 'table'",
            [](void* out, int, char**, char**) {
                *static_cast<bool*>(out) = true;
                return 0;
            },
            &hasTable, nullptr);
        if (!hasTable) return {};
        if (std::string reason = LoadCache(); !reason.empty()) return reason;
        // What a killed run left in the journal, without folding it.
        std::uint64_t mark = 0;
        sqlite3_exec(
            db_.get(), "SELECT seq FROM prefs_journal",
            [](void* out, int, char** values, char**) {
                *static_cast<std::uint64_t*>(out) = values[0] != nullptr ? std::strtoull(values[0], nullptr, 10) : 0;
                return 0;
            },
            &mark, nullptr);
        const std::filesystem::path journalFile = file_.string() + ".pending";
        if (!std::filesystem::exists(journalFile, ec)) return {};
        PrefsJournal journal;
        if (journal.Open(journalFile, true).empty()) {
            journal.Replay([&](const PrefsJournal::Record& record) {
                if (record.seq <= mark) return;
                if (const auto* i = std::get_if<0>(&record.value)) {
                    cache_.insert_or_assign(std::string(record.key), Value(std::in_place_index<0>, *i));
                } else {
                    cache_.insert_or_assign(std::string(record.key), Value(std::in_place_index<1>, std::get<1>(record.value)));
                }
            });
        }
        return {};
    }

    const int rc = sqlite3_open_v2(absolute.string().c_str(), &raw,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    db_.reset(raw);
    if (rc != SQLITE_OK) return Message(raw);
    sqlite3_extended_result_codes(db_.get(), 1);
    sqlite3_busy_timeout(db_.get(), kBusyTimeoutMs);
    if (sqlite3_db_readonly(db_.get(), "main") == 1) return "file is read-only";

    // Only reads until the file is known to be a sound database with a usable (or no) prefs table.
    if (std::string reason = CheckSchema(); !reason.empty()) return reason;
    if (std::string reason = CheckPages(); !reason.empty()) return reason;

    Statement journal;
    if (!Prepare("PRAGMA journal_mode=WAL", journal) || sqlite3_step(journal.get()) != SQLITE_ROW) {
        damaged_ = IsDamage(sqlite3_extended_errcode(db_.get()));
        return Message(db_.get());
    }
    const auto* mode = reinterpret_cast<const char*>(sqlite3_column_text(journal.get(), 0));
    const std::string journalMode = mode != nullptr ? mode : "";
    if (journalMode != "wal") return "cannot use WAL journal (got \"" + journalMode + "\")";
    journal.reset();
    // Commits only count the log's pages; the writer thread copies it back (CheckpointIfDue).
    sqlite3_wal_hook(db_.get(), CountWalPages, &walPages_);

    // NORMAL in WAL mode survives a killed process; only a power loss may drop the latest commits.
    const char* setup =
        "PRAGMA synchronous=NORMAL;"
        "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);";
    if (sqlite3_exec(db_.get(), setup, nullptr, nullptr, nullptr) != SQLITE_OK) {
        damaged_ = IsDamage(sqlite3_extended_errcode(db_.get()));
        return Message(db_.get());
    }

    if (!Prepare(kUpsertSql, upsert_, SQLITE_PREPARE_PERSISTENT) ||
        !Prepare("DELETE FROM prefs WHERE key = ?1", deleteOne_, SQLITE_PREPARE_PERSISTENT) ||
        !Prepare("DELETE FROM prefs", deleteAll_, SQLITE_PREPARE_PERSISTENT) ||
        !Prepare("UPDATE prefs SET key = ?2 WHERE key = ?1", rename_, SQLITE_PREPARE_PERSISTENT)) {
        return Message(db_.get());
    }
    if (std::string reason = LoadCache(); !reason.empty()) return reason;
    return replay ? OpenJournal() : std::string();
}

std::string PreferenceStore::OpenJournal() {
    // The journal's mark: the last record the database holds.
    const char* mark =
        "CREATE TABLE IF NOT EXISTS prefs_journal(seq INTEGER NOT NULL);"
        "INSERT INTO prefs_journal SELECT 0 WHERE NOT EXISTS (SELECT 1 FROM prefs_journal);";
    if (sqlite3_exec(db_.get(), mark, nullptr, nullptr, nullptr) != SQLITE_OK) {
        damaged_ = IsDamage(sqlite3_extended_errcode(db_.get()));
        return Message(db_.get());
    }
    std::uint64_t folded = 0;
    sqlite3_exec(
        db_.get(), "SELECT seq FROM prefs_journal",
        [](void* out, int, char** values, char**) {
            *static_cast<std::uint64_t*>(out) = values[0] != nullptr ? std::strtoull(values[0], nullptr, 10) : 0;
            return 0;
        },
        &folded, nullptr);

    if (journal_) {
        // Rebuilt from the cache, which holds every record: nothing of the journal is pending.
        journal_->Reset();
        folded_.store(std::uint64_t{journal_->Pending().generation} << 32, std::memory_order_release);
        nextSeq_ = std::max(nextSeq_, folded + 1);
        return {};
    }
    auto journal = std::make_unique<PrefsJournal>();
    if (std::string reason = journal->Open(file_.string() + ".pending", false); !reason.empty()) {
        Logger::Instance().Write(LogType::Warning, "preference journal " + file_.string() +
                                                       ".pending not opened (" + reason +
                                                       "); every set is committed on its own");
        return {};
    }
    std::vector<Row> replayed;
    const std::uint64_t last = journal->Replay([&](const PrefsJournal::Record& record) {
        if (record.seq <= folded) return;
        if (const auto* i = std::get_if<0>(&record.value)) {
            replayed.push_back({std::string(record.key), Value(std::in_place_index<0>, *i)});
        } else {
            replayed.push_back({std::string(record.key), Value(std::in_place_index<1>, std::get<1>(record.value))});
        }
    });
    if (!replayed.empty()) {
        // Folded in one transaction, with the mark, before anything new is written.
        bool ok = Exec("BEGIN IMMEDIATE");
        for (const Row& row : replayed) ok = ok && WriteRow(row.key, row.value);
        if (ok) {
            Statement update;
            ok = Prepare("UPDATE prefs_journal SET seq = ?1", update) &&
                 Run(update.get(), sqlite3_bind_int64(update.get(), 1, static_cast<sqlite3_int64>(last)));
        }
        ok = ok && Exec("COMMIT");
        if (!ok) {
            damaged_ = lastDamaged_;
            const std::string reason = lastError_;
            Exec("ROLLBACK");
            return "cannot fold the journal: " + reason;
        }
        for (Row& row : replayed) cache_.insert_or_assign(std::move(row.key), std::move(row.value));
    }
    journal_ = std::move(journal);
    nextSeq_ = std::max(folded, last) + 1;
    folded_.store(0, std::memory_order_release);
    return {};
}

std::string PreferenceStore::FoldJournal(sqlite3* db, bool& damaged) {
    if (!journal_) return {};
    const PrefsJournal::Position pending = journal_->Pending();
    const std::uint64_t folded = folded_.load(std::memory_order_acquire);
    // A new generation starts at 0: the journal is reset only once everything before was folded.
    const std::size_t from = (folded >> 32) == pending.generation ? static_cast<std::size_t>(folded & 0xffffffffu) : 0;
    if (pending.offset <= from) {
        if ((folded >> 32) != pending.generation) {
            folded_.store(pending.generation << 32 | from, std::memory_order_release);
        }
        return {};
    }
    auto error = [&] {
        damaged = IsDamage(sqlite3_extended_errcode(db));
        std::string reason = Message(db);
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return WriteError(file_, reason);
    };
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return error();
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, kUpsertSql, -1, &raw, nullptr) != SQLITE_OK) return error();
    Statement upsert(raw);
    bool ok = true;
    std::uint64_t last = 0;
    const std::size_t reached = journal_->Read(from, pending.offset, [&](const PrefsJournal::Record& record) {
        if (!ok) return;
        sqlite3_stmt* statement = upsert.get();
        int rc = BindText(statement, 1, record.key);
        if (rc == SQLITE_OK) rc = sqlite3_bind_int(statement, 2, static_cast<int>(record.value.index()));
        if (rc == SQLITE_OK) {
            if (const auto* i = std::get_if<0>(&record.value)) {
                rc = sqlite3_bind_int64(statement, 3, *i);
            } else {
                rc = sqlite3_bind_double(statement, 3, std::get<1>(record.value));
            }
        }
        ok = rc == SQLITE_OK && sqlite3_step(statement) == SQLITE_DONE;
        sqlite3_reset(statement);
        last = record.seq;
    });
    upsert.reset();
    if (!ok) return error();
    raw = nullptr;
    if (sqlite3_prepare_v2(db, "UPDATE prefs_journal SET seq = ?1", -1, &raw, nullptr) != SQLITE_OK) return error();
    Statement update(raw);
    sqlite3_bind_int64(raw, 1, static_cast<sqlite3_int64>(last));
    if (sqlite3_step(raw) != SQLITE_DONE) return error();
    update.reset();
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return error();
    folded_.store(pending.generation << 32 | reached, std::memory_order_release);
    return {};
}

bool PreferenceStore::DrainJournal() {
    if (!journal_ || !db_) return true;
    bool damaged = false;
    if (std::string error = FoldJournal(db_.get(), damaged); !error.empty()) {
        lastError_ = std::move(error);
        lastDamaged_ = damaged;
        return false;
    }
    return true;
}

bool PreferenceStore::JournalPut(std::string_view key, const Value& value) {
    if (!journal_ || readOnly_ || !db_ || InGroup() || value.index() == 2) return false;
    DeferredWriter* writer = Writer();
    if (writer == nullptr) return false;
    const PrefsJournal::Value record = value.index() == 0 ? PrefsJournal::Value(std::in_place_index<0>, std::get<0>(value))
                                                          : PrefsJournal::Value(std::in_place_index<1>, std::get<1>(value));
    // Everything folded: the next record starts the journal again.
    const std::size_t tail = journal_->Tail();
    if (tail != 0 && folded_.load(std::memory_order_acquire) == (journal_->Pending().generation << 32 | tail)) {
        journal_->Reset();
    }
    if (!journal_->Append(nextSeq_, key, record)) {
        if (journal_->Tail() == 0) return false;  // a key the journal cannot hold
        // Full: folded here, once, and started again.
        const std::lock_guard commits(commitMutex_);
        if (!DrainJournal()) return false;
        journal_->Reset();
        folded_.store(journal_->Pending().generation << 32, std::memory_order_release);
        if (!journal_->Append(nextSeq_, key, record)) return false;
    }
    ++nextSeq_;
    Supersede(key);
    Cache(key, value);
    writer->RequestFold();
    lastError_.clear();
    lastDamaged_ = false;
    return true;
}

std::string PreferenceStore::CheckSchema() {
    // Reading the schema is also what detects a file that is not a database.
    Statement kind;
    const char* findPrefs =
        "SELECT type FROM sqlite_master WHERE name = 'prefs' COLLATE NOCASE AND type != 'trigger'";
    if (!Prepare(findPrefs, kind)) {
        damaged_ = IsDamage(sqlite3_extended_errcode(db_.get()));
        return Message(db_.get());
    }
    const int rc = sqlite3_step(kind.get());
    if (rc == SQLITE_DONE) return {};
    if (rc != SQLITE_ROW) {
        damaged_ = IsDamage(sqlite3_extended_errcode(db_.get()));
        return Message(db_.get());
    }
    damaged_ = true;  // any reason below is the file's content
    const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(kind.get(), 0));
    if (type == nullptr || std::string_view(type) != "table") return "\"prefs\" exists but is not a table";

    Statement columns;
    if (!Prepare("SELECT lower(name), pk FROM pragma_table_info('prefs')", columns)) {
        return Message(db_.get());
    }
    int count = 0;
    bool hasKey = false, hasType = false, hasValue = false, keyIsPrimary = false, otherPrimary = false;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(columns.get())) == SQLITE_ROW) {
        ++count;
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(columns.get(), 0));
        const std::string_view column = name != nullptr ? name : "";
        const bool primary = sqlite3_column_int(columns.get(), 1) != 0;
        hasKey = hasKey || column == "key";
        hasType = hasType || column == "type";
        hasValue = hasValue || column == "value";
        keyIsPrimary = keyIsPrimary || (column == "key" && primary);
        otherPrimary = otherPrimary || (column != "key" && primary);
    }
    if (step != SQLITE_DONE) return Message(db_.get());
    if (count != 3 || !hasKey || !hasType || !hasValue || !keyIsPrimary || otherPrimary) {
        return "table prefs does not have the columns key (primary key), type, value";
    }
    damaged_ = false;
    return {};
}

std::string PreferenceStore::CheckPages() {
    // Reads every page once: damage that the cache's table scan would not meet (the key index, free
    // pages, a truncated tail) is found here rather than by a failing write later.
    Statement check;
    int rc = SQLITE_OK;
    if (Prepare("PRAGMA quick_check(1)", check)) rc = sqlite3_step(check.get());
    if (!check || (rc != SQLITE_ROW && rc != SQLITE_DONE)) {
        damaged_ = IsDamage(sqlite3_extended_errcode(db_.get()));
        return Message(db_.get());
    }
    const auto* result = rc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0)) : "ok";
    const std::string text = result != nullptr ? result : "";
    if (text == "ok") return {};
    damaged_ = true;
    return "database disk image is malformed (" + text + ")";
}

bool PreferenceStore::Prepare(const char* sql, Statement& statement, unsigned flags) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v3(db_.get(), sql, -1, flags, &raw, nullptr);
    statement.reset(raw);
    return rc == SQLITE_OK;
}

std::string PreferenceStore::LoadCache() {
    Statement select;
    if (!Prepare("SELECT key, type, value FROM prefs", select)) {
        damaged_ = IsDamage(sqlite3_extended_errcode(db_.get()));
        return Message(db_.get());
    }
    sqlite3_stmt* row = select.get();
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(row)) == SQLITE_ROW) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
        if (keyText == nullptr) continue;
        std::string key(keyText, static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
        const int type = sqlite3_column_int(row, 1);
        if (std::optional<Value> value = ReadValue(row, 2, type)) cache_.emplace(std::move(key), std::move(*value));
    }
    if (rc == SQLITE_DONE) return {};
    damaged_ = IsDamage(sqlite3_extended_errcode(db_.get()));
    return Message(db_.get());
}

void PreferenceStore::Close() {
    upsert_.reset();
    deleteOne_.reset();
    deleteAll_.reset();
    rename_.reset();
    db_.reset();
    walPages_ = 0;
    checkpointAt_ = kCheckpointPages;
}

std::string PreferenceStore::Rebuild(const std::string& reason, std::vector<Row> rows,
                                     std::vector<std::string> lostKeys, bool unnamedLoss) {
    std::error_code ec;
    const std::filesystem::path kept = DatedName(file_);
    std::filesystem::rename(file_, kept, ec);
    if (ec) return "cannot move it aside to " + kept.string() + ": " + ec.message();
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::filesystem::path companion = file_.string() + suffix;
        if (!std::filesystem::exists(companion, ec)) continue;
        std::filesystem::rename(companion, kept.string() + suffix, ec);
        if (ec) {
            // A log left behind would be read into the new file.
            std::filesystem::remove(companion, ec);
            if (ec) return "cannot move " + companion.string() + " aside: " + ec.message();
        }
    }

    if (std::string failed = Initialize(false, false); !failed.empty()) return "cannot start a new file: " + failed;
    std::size_t recovered = 0;
    {
        const std::string mark = "CREATE TABLE IF NOT EXISTS prefs_journal(seq INTEGER NOT NULL);"
                                 "INSERT INTO prefs_journal VALUES(" + std::to_string(carriedSeq_) + ");";
        if (!Exec(mark.c_str())) return "cannot start a new file: " + lastError_;
    }
    if (!rows.empty()) {
        if (!Exec("BEGIN IMMEDIATE")) return "cannot fill the new file: " + lastError_;
        for (const Row& row : rows) {
            if (!WriteRow(row.key, row.value)) {
                Exec("ROLLBACK");
                return "cannot fill the new file: " + lastError_;
            }
        }
        if (!Exec("COMMIT")) {
            Exec("ROLLBACK");
            return "cannot fill the new file: " + lastError_;
        }
        for (Row& row : rows) cache_.insert_or_assign(std::move(row.key), std::move(row.value));
        recovered = rows.size();
    }
    // What the journal holds beyond the mark comes on top of what was read back.
    if (std::string failed = OpenJournal(); !failed.empty()) return failed;
    recovered = std::max(recovered, cache_.size());
    std::erase_if(lostKeys, [&](const std::string& key) { return cache_.find(key) != cache_.end(); });
    std::sort(lostKeys.begin(), lostKeys.end());

    Logger& log = Logger::Instance();
    log.Write(LogType::Error, "preference store " + file_.string() + " is damaged (" + reason + "); kept as " +
                                  kept.string() + ", " + std::to_string(recovered) + " values recovered");
    for (const std::string& key : lostKeys) log.Write(LogType::Error, "preference '" + key + "' lost");
    if (unnamedLoss) {
        log.Write(LogType::Error, "preferences that could not be read from " + kept.string() + " are lost");
    }
    recovery_ = Recovery{kept, reason, recovered, std::move(lostKeys), unnamedLoss};
    recoveryNotice_ = true;
    lastError_.clear();
    lastDamaged_ = false;
    return {};
}

bool PreferenceStore::RecoverFromCache() {
    const std::string reason = lastError_;
    // The writer's connection reads the damaged file; the cache already holds what it had queued.
    if (writer_) {
        writer_->DropAll();
        writer_.reset();
    }
    unsaved_.clear();
    carriedSeq_ = nextSeq_ - 1;  // the cache holds every journal record
    std::vector<Row> rows;
    rows.reserve(cache_.size());
    for (const auto& [key, value] : cache_) rows.push_back({key, value});
    Close();
    if (std::string failed = Rebuild(reason, std::move(rows), {}, false); !failed.empty()) {
        Close();
        Logger::Instance().Write(LogType::Error,
                                 "preference store " + file_.string() + " could not be repaired: " + failed);
        return Fail(reason + "; " + failed);
    }
    return true;
}

PreferenceStore::DeferredWriter* PreferenceStore::Writer() {
    if (writer_) return writer_.get();
    const char* database = sqlite3_db_filename(db_.get(), "main");
    try {
        writer_ = std::make_unique<DeferredWriter>(
            database != nullptr ? database : "", file_, commitMutex_,
            [this](sqlite3* db, bool& damaged) { return FoldJournal(db, damaged); });
    } catch (const std::system_error& e) {
        Logger::Instance().Write(LogType::Warning, std::string("preference writer thread not started: ") + e.what());
    }
    return writer_.get();
}

void PreferenceStore::CheckpointIfDue() {
    if (walPages_ < checkpointAt_ || !db_) {
        // A log started afresh after a checkpoint counts from its beginning again.
        if (walPages_ + kCheckpointPages < checkpointAt_) checkpointAt_ = kCheckpointPages;
        return;
    }
    // Asked once more only if the log grows by as much again before the writer has copied it back.
    checkpointAt_ = walPages_ + kCheckpointPages;
    if (DeferredWriter* writer = Writer()) {
        writer->RequestCheckpoint();
    } else {
        sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    }
}

template <class Change>
bool PreferenceStore::Apply(Change&& change) {
    if (readOnly_) return Fail("opened read-only");
    if (!db_) return Fail(lastError_.empty() ? "store is not open" : lastError_);
    if (InGroup()) {
        if (change()) return true;
        if (!groupDoomed_) groupError_ = lastError_;
        groupDoomed_ = true;
        return false;
    }
    bool ok = false;
    {
        // Journal records made before this change land first.
        const std::lock_guard commits(commitMutex_);
        ok = DrainJournal() && change();
    }
    if (!ok) {
        if (!lastDamaged_ || !RecoverFromCache()) return false;
        const std::lock_guard commits(commitMutex_);
        ok = DrainJournal() && change();
    }
    if (ok) CheckpointIfDue();
    return ok;
}

bool PreferenceStore::SetInt(std::string_view key, int value) {
    return Put(key, Value(std::in_place_index<0>, value));
}

bool PreferenceStore::SetFloat(std::string_view key, float value) {
    // SQLite stores NaN as NULL, which would not read back as a float.
    if (std::isnan(value)) return Fail("NaN cannot be stored");
    return Put(key, Value(std::in_place_index<1>, static_cast<double>(value)));
}

bool PreferenceStore::SetString(std::string_view key, std::string_view value) {
    return Put(key, Value(std::in_place_index<2>, std::string(value)));
}

bool PreferenceStore::Put(std::string_view key, Value value) {
    if (JournalPut(key, value)) return true;
    return Apply([&] {
        if (!WriteRow(key, value)) return false;
        Supersede(key);
        Cache(key, value);
        return true;
    });
}

void PreferenceStore::Cache(std::string_view key, std::optional<Value> value) {
    auto it = cache_.find(key);
    if (InGroup() && std::none_of(undo_.begin(), undo_.end(), [&](const Undo& u) { return u.key == key; })) {
        undo_.push_back({std::string(key), it != cache_.end() ? std::optional<Value>(it->second) : std::nullopt});
    }
    if (!value) {
        if (it != cache_.end()) cache_.erase(it);
    } else if (it != cache_.end()) {
        it->second = std::move(*value);
    } else {
        cache_.emplace(std::string(key), std::move(*value));
    }
}

bool PreferenceStore::WriteRow(std::string_view key, const Value& value) {
    sqlite3_stmt* statement = upsert_.get();
    int rc = BindText(statement, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(statement, 2, static_cast<int>(value.index()));
    if (rc == SQLITE_OK) {
        if (const auto* i = std::get_if<0>(&value)) {
            rc = sqlite3_bind_int64(statement, 3, *i);
        } else if (const auto* f = std::get_if<1>(&value)) {
            rc = sqlite3_bind_double(statement, 3, *f);
        } else {
            rc = BindText(statement, 3, std::get<2>(value));
        }
    }
    return Run(statement, rc);
}

void PreferenceStore::Supersede(std::string_view key) {
    if (InGroup()) return;  // at the group's commit: until then its changes may still be taken back
    if (writer_) writer_->Drop(key);
    if (auto it = unsaved_.find(key); it != unsaved_.end()) unsaved_.erase(it);
}

bool PreferenceStore::DeleteKey(std::string_view key) {
    return Apply([&] {
        sqlite3_stmt* statement = deleteOne_.get();
        if (!Run(statement, BindText(statement, 1, key))) return false;
        Supersede(key);
        Cache(key, std::nullopt);
        return true;
    });
}

bool PreferenceStore::DeleteAll() {
    return Apply([&] {
        if (!Run(deleteAll_.get(), SQLITE_OK)) return false;
        if (InGroup()) {
            groupClearedAll_ = true;
            std::vector<std::string> keys;
            for (const auto& entry : cache_) keys.push_back(entry.first);
            for (const std::string& key : keys) Cache(key, std::nullopt);
            return true;
        }
        if (writer_) writer_->DropAll();
        unsaved_.clear();
        cache_.clear();
        return true;
    });
}

bool PreferenceStore::RenameKey(std::string_view from, std::string_view to) {
    const auto source = cache_.find(from);
    if (source == cache_.end()) return Fail("no key '" + std::string(from) + "' to rename");
    if (cache_.find(to) != cache_.end()) return Fail("key '" + std::string(to) + "' exists");
    // A value the writer still holds for `from` is committed first, so that the row moved is the latest.
    if (!InGroup() && writer_) Flush();
    const Value value = source->second;
    return Apply([&] {
        sqlite3_stmt* statement = rename_.get();
        int rc = BindText(statement, 1, from);
        if (rc == SQLITE_OK) rc = BindText(statement, 2, to);
        if (!Run(statement, rc)) return false;
        // A row the table did not have (a deferred write that failed) is written under the new key.
        if (sqlite3_changes(db_.get()) == 0 && !WriteRow(to, value)) return false;
        Supersede(from);
        Cache(from, std::nullopt);
        Cache(to, value);
        return true;
    });
}

bool PreferenceStore::BeginGroup() {
    if (readOnly_) return Fail("opened read-only");
    if (!db_) return Fail(lastError_.empty() ? "store is not open" : lastError_);
    if (groupDepth_ > 0) {
        ++groupDepth_;
        return true;
    }
    groupCommits_ = std::unique_lock(commitMutex_);
    if (!DrainJournal() || !Exec("BEGIN IMMEDIATE")) {
        groupCommits_.unlock();
        if (!lastDamaged_ || !RecoverFromCache()) return false;
        groupCommits_.lock();
        if (!DrainJournal() || !Exec("BEGIN IMMEDIATE")) {
            groupCommits_.unlock();
            return false;
        }
    }
    groupDepth_ = 1;
    groupDoomed_ = false;
    groupClearedAll_ = false;
    undo_.clear();
    return true;
}

bool PreferenceStore::CommitGroup() {
    if (groupDepth_ == 0) return Fail("no group to commit");
    if (groupDepth_ > 1) {
        --groupDepth_;
        if (!groupDoomed_) return true;
        lastError_ = groupError_;
        return false;
    }
    EndGroup(!groupDoomed_);
    return lastError_.empty();
}

void PreferenceStore::RollbackGroup() {
    if (groupDepth_ == 0) return;
    if (!groupDoomed_) groupError_ = WriteError(file_, "the group was rolled back");
    groupDoomed_ = true;
    if (groupDepth_ > 1) {
        --groupDepth_;
        return;
    }
    EndGroup(false);
}

void PreferenceStore::EndGroup(bool commit) {
    const bool committed = commit && Exec("COMMIT");
    const bool damaged = !committed && lastDamaged_;
    if (!committed) {
        const std::string reason = commit ? lastError_ : groupError_;
        if (sqlite3_get_autocommit(db_.get()) == 0) Exec("ROLLBACK");
        for (auto it = undo_.rbegin(); it != undo_.rend(); ++it) {
            if (it->value) {
                cache_.insert_or_assign(it->key, std::move(*it->value));
            } else if (auto found = cache_.find(it->key); found != cache_.end()) {
                cache_.erase(found);
            }
        }
        lastError_ = reason.empty() ? WriteError(file_, "the group was rolled back") : reason;
        lastDamaged_ = damaged;
    } else {
        if (groupClearedAll_) {
            if (writer_) writer_->DropAll();
            unsaved_.clear();
        }
        for (const Undo& undo : undo_) {
            if (writer_) writer_->Drop(undo.key);
            if (auto it = unsaved_.find(undo.key); it != unsaved_.end()) unsaved_.erase(it);
        }
    }
    undo_.clear();
    groupDepth_ = 0;
    groupDoomed_ = false;
    groupClearedAll_ = false;
    groupError_.clear();
    groupCommits_.unlock();
    if (committed) {
        CheckpointIfDue();
    } else if (damaged) {
        const std::string reason = lastError_;
        if (RecoverFromCache()) lastError_ = reason;  // the group's values stay taken back: the caller sees it failed
    }
}

void PreferenceStore::SetStringDeferred(std::string_view key, std::string value) {
    if (InGroup() || readOnly_) {
        if (!SetString(key, value)) LogNotSaved(key, lastError_);
        return;
    }
    ReportDeferredFailures();
    DeferredWriter* writer = db_ ? Writer() : nullptr;
    if (writer == nullptr) {
        // No thread to be had: the value is written now instead.
        if (!SetString(key, value)) LogNotSaved(key, lastError_);
        return;
    }
    if (auto it = unsaved_.find(key); it != unsaved_.end()) unsaved_.erase(it);
    Cache(key, Value(std::in_place_index<2>, value));
    writer->Push(key, std::move(value));
}

bool PreferenceStore::Flush() {
    if (InGroup()) {
        // The writer waits for the group's commit: nothing to wait for here.
        ReportDeferredFailures();
        return unsaved_.empty();
    }
    if (!writer_) return unsaved_.empty();
    writer_->WaitIdle();
    ReportDeferredFailures();
    bool drained = false;
    {
        const std::lock_guard commits(commitMutex_);
        drained = DrainJournal();
    }
    if (!drained) {
        Logger::Instance().Write(LogType::Error, "preference journal not folded: " + lastError_);
        if (!lastDamaged_ || !RecoverFromCache()) return false;
    }
    if (unsaved_.empty()) return true;
    bool stored = true;
    std::vector<std::string> keys(unsaved_.begin(), unsaved_.end());
    for (const std::string& key : keys) {
        const auto cached = cache_.find(key);
        if (cached == cache_.end()) {
            unsaved_.erase(key);
            continue;
        }
        const Value value = cached->second;
        if (Apply([&] { return WriteRow(key, value); })) {
            unsaved_.erase(key);
        } else {
            LogNotSaved(key, lastError_);
            stored = false;
        }
    }
    return stored;
}

void PreferenceStore::ReportDeferredFailures() {
    if (!writer_) return;
    bool damaged = false;
    std::string reason;
    for (DeferredWriter::Failure& failure : writer_->TakeFailures()) {
        if (failure.key.empty()) {
            // The journal keeps what did not fold; tried again by the next fold.
            Logger::Instance().Write(LogType::Error, "preference journal not folded: " + failure.error);
            if (failure.damaged && !damaged) {
                damaged = true;
                reason = failure.error;
            }
            continue;
        }
        LogNotSaved(failure.key, failure.error);
        if (failure.damaged && !damaged) {
            damaged = true;
            reason = failure.error;
        }
        unsaved_.insert(std::move(failure.key));
    }
    if (damaged && !InGroup()) {
        lastError_ = reason;
        if (RecoverFromCache()) unsaved_.clear();  // the new file holds every cached value
    }
}

bool PreferenceStore::Exec(const char* sql) {
    if (sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr) == SQLITE_OK) {
        lastError_.clear();
        lastDamaged_ = false;
        return true;
    }
    lastDamaged_ = IsDamage(sqlite3_extended_errcode(db_.get()));
    return Fail(Message(db_.get()));
}

bool PreferenceStore::Run(sqlite3_stmt* statement, int bindResult) {
    // A single statement outside BEGIN is its own transaction: SQLITE_DONE means committed.
    std::string reason;
    bool damaged = false;
    if (bindResult != SQLITE_OK) {
        reason = sqlite3_errstr(bindResult);
    } else if (sqlite3_step(statement) != SQLITE_DONE) {
        reason = Message(db_.get());
        damaged = IsDamage(sqlite3_extended_errcode(db_.get()));
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (!reason.empty()) {
        Fail(reason);
        lastDamaged_ = damaged;
        return false;
    }
    lastError_.clear();
    lastDamaged_ = false;
    return true;
}

bool PreferenceStore::Fail(std::string_view reason) {
    lastError_ = WriteError(file_, reason);
    lastDamaged_ = false;
    return false;
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    const auto it = cache_.find(key);
    if (it == cache_.end()) return defaultValue;
    const auto* value = std::get_if<0>(&it->second);
    if (value == nullptr || *value < INT_MIN || *value > INT_MAX) return defaultValue;
    return static_cast<int>(*value);
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    const auto it = cache_.find(key);
    if (it == cache_.end()) return defaultValue;
    const auto* value = std::get_if<1>(&it->second);
    return value != nullptr ? static_cast<float>(*value) : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto it = cache_.find(key);
    if (it == cache_.end()) return std::string(defaultValue);
    const auto* value = std::get_if<2>(&it->second);
    return value != nullptr ? *value : std::string(defaultValue);
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return cache_.find(key) != cache_.end();
}

namespace {

template <class Value>
PreferenceStore::Entry MakeEntry(const std::string& key, const Value& value) {
    PreferenceStore::Entry entry{key, static_cast<PrefType>(value.index()), 0, 0.0, {}};
    if (const auto* i = std::get_if<0>(&value)) entry.i = *i;
    if (const auto* f = std::get_if<1>(&value)) entry.f = *f;
    if (const auto* s = std::get_if<2>(&value)) entry.s = *s;
    return entry;
}

}  // namespace

std::optional<PreferenceStore::Entry> PreferenceStore::Find(std::string_view key) const {
    const auto it = cache_.find(key);
    if (it == cache_.end()) return std::nullopt;
    return MakeEntry(it->first, it->second);
}

std::vector<PreferenceStore::Entry> PreferenceStore::Entries() const {
    std::vector<Entry> entries;
    entries.reserve(cache_.size());
    for (const auto& [key, value] : cache_) entries.push_back(MakeEntry(key, value));
    return entries;
}

}  // namespace engine
