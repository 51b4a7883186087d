#include "engine/storage/PreferenceStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/core/Logger.h"

namespace engine {

namespace {

constexpr int kBusyTimeoutMs = 2000;
// The writer checkpoints at half the automatic threshold (1000 pages), so that the log seldom grows
// enough for a main-thread commit to run a checkpoint.
constexpr int kWriterCheckpointPages = 500;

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
// in-flight flag, the failures); its connection lives and dies on the thread, inside Run. `commitMutex_`
// guards no data: it is held across every commit, the writer's and the store's synchronous ones, so that the
// two connections never wait on each other's SQLite lock, and a synchronous write that holds it knows
// no deferred value of its key is half written.
class PreferenceStore::DeferredWriter {
public:
    struct Failure {
        std::string key;
        std::string error;
    };

    DeferredWriter(std::string database, std::filesystem::path file)
        : database_(std::move(database)), file_(std::move(file)), thread_([this] { Run(); }) {}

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

    // Held by the store around its own commits.
    std::unique_lock<std::mutex> LockCommits() { return std::unique_lock(commitMutex_); }

    // Forgets the waiting value of `key`; only while LockCommits is held.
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
        Connection connection;  // opened by the first write
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stop_ || !pending_.empty(); });
            if (pending_.empty()) return;  // stopped with nothing left
            lock.unlock();
            std::unique_lock commit(commitMutex_);  // order: commitMutex_, then mutex_
            lock.lock();
            if (!pending_.empty()) {
                Pending item = std::move(pending_.front());
                pending_.erase(pending_.begin());
                busy_ = true;
                lock.unlock();
                std::string error = Write(connection, item.key, item.value);
                lock.lock();
                busy_ = false;
                if (!error.empty()) failures_.push_back({std::move(item.key), std::move(error)});
            }
            commit.unlock();
            if (pending_.empty()) idle_.notify_all();
            if (connection.db && connection.walPages >= kWriterCheckpointPages) {
                lock.unlock();
                Checkpoint(connection);
                lock.lock();
            }
        }
    }

    // Copies the log back into the database file (with its sync) outside the commit lock, so that the
    // store's own commits neither wait for it nor, with the log kept short, run one themselves.
    static void Checkpoint(Connection& connection) {
        sqlite3_wal_checkpoint_v2(connection.db.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        connection.walPages = 0;
    }

    // Commits one row; returns the error, empty on success.
    std::string Write(Connection& connection, std::string_view key, std::string_view value) const {
        if (!connection.db) {
            if (std::string reason = Connect(connection); !reason.empty()) {
                connection.upsert.reset();  // the statement first: a connection with one does not close
                connection.db.reset();      // opened again by the next write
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
        sqlite3_wal_hook(
            raw,
            [](void* pages, sqlite3*, const char*, int count) {
                *static_cast<int*>(pages) = count;
                return SQLITE_OK;
            },
            &connection.walPages);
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

    std::mutex commitMutex_;
    std::mutex mutex_;
    std::condition_variable wake_;  // work queued or stop asked
    std::condition_variable idle_;  // queue empty and nothing in flight
    std::vector<Pending> pending_;  // at most one entry a key, oldest first
    std::vector<Failure> failures_;
    bool busy_ = false;  // a value was taken and is being written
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
    Flush();
    writer_.reset();
}

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const std::filesystem::path& file,
                                                       std::string& error) {
    std::unique_ptr<PreferenceStore> store(new PreferenceStore(file));
    if (std::string reason = store->Initialize(); !reason.empty()) {
        const std::string name = file.empty() ? "(no name)" : file.string();
        error = "cannot open preference store " + name + ": " + reason;
        return nullptr;
    }
    error.clear();
    return store;
}

std::string PreferenceStore::Initialize() {
    if (file_.empty()) return "no file name given";

    std::error_code ec;
    const std::filesystem::path parent = file_.parent_path();
    if (!parent.empty()) {
        std::filesystem::create_directories(parent, ec);
        if (ec) return "cannot create folder " + parent.string() + ": " + ec.message();
    }
    // An absolute name keeps SQLite from reading a relative one as ":memory:" or a URI.
    const std::filesystem::path absolute = std::filesystem::absolute(file_, ec);
    if (ec) return ec.message();

    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(absolute.string().c_str(), &raw,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    db_.reset(raw);
    if (rc != SQLITE_OK) return Message(raw);
    sqlite3_extended_result_codes(db_.get(), 1);
    sqlite3_busy_timeout(db_.get(), kBusyTimeoutMs);
    if (sqlite3_db_readonly(db_.get(), "main") == 1) return "file is read-only";

    // Only reads until the file is known to be a database with a usable (or no) prefs table.
    if (std::string reason = CheckSchema(); !reason.empty()) return reason;

    Statement journal;
    if (!Prepare("PRAGMA journal_mode=WAL", journal) || sqlite3_step(journal.get()) != SQLITE_ROW) {
        return Message(db_.get());
    }
    const auto* mode = reinterpret_cast<const char*>(sqlite3_column_text(journal.get(), 0));
    const std::string journalMode = mode != nullptr ? mode : "";
    if (journalMode != "wal") return "cannot use WAL journal (got \"" + journalMode + "\")";
    journal.reset();

    // NORMAL in WAL mode survives a killed process; only a power loss may drop the latest commits.
    const char* setup =
        "PRAGMA synchronous=NORMAL;"
        "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);";
    if (sqlite3_exec(db_.get(), setup, nullptr, nullptr, nullptr) != SQLITE_OK) return Message(db_.get());

    if (!Prepare(kUpsertSql, upsert_, SQLITE_PREPARE_PERSISTENT) ||
        !Prepare("DELETE FROM prefs WHERE key = ?1", deleteOne_, SQLITE_PREPARE_PERSISTENT) ||
        !Prepare("DELETE FROM prefs", deleteAll_, SQLITE_PREPARE_PERSISTENT)) {
        return Message(db_.get());
    }
    return LoadCache();
}

std::string PreferenceStore::CheckSchema() {
    // Reading the schema is also what detects a file that is not a database.
    Statement kind;
    const char* findPrefs =
        "SELECT type FROM sqlite_master WHERE name = 'prefs' COLLATE NOCASE AND type != 'trigger'";
    if (!Prepare(findPrefs, kind)) return Message(db_.get());
    const int rc = sqlite3_step(kind.get());
    if (rc == SQLITE_DONE) return {};
    if (rc != SQLITE_ROW) return Message(db_.get());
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
    return {};
}

bool PreferenceStore::Prepare(const char* sql, Statement& statement, unsigned flags) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v3(db_.get(), sql, -1, flags, &raw, nullptr);
    statement.reset(raw);
    return rc == SQLITE_OK;
}

std::string PreferenceStore::LoadCache() {
    Statement select;
    if (!Prepare("SELECT key, type, value FROM prefs", select)) return Message(db_.get());
    sqlite3_stmt* row = select.get();
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(row)) == SQLITE_ROW) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
        if (keyText == nullptr) continue;
        std::string key(keyText, static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
        const int type = sqlite3_column_int(row, 1);
        const int storage = sqlite3_column_type(row, 2);

        // Rows this store could not have written (a tool's edit) are left out.
        if (type == TypeCode(PrefType::Int) && storage == SQLITE_INTEGER) {
            cache_.emplace(std::move(key), Value(std::in_place_index<0>, sqlite3_column_int64(row, 2)));
        } else if (type == TypeCode(PrefType::Float) &&
                   (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
            cache_.emplace(std::move(key), Value(std::in_place_index<1>, sqlite3_column_double(row, 2)));
        } else if (type == TypeCode(PrefType::String) && storage == SQLITE_TEXT) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
            std::string value(text, static_cast<std::size_t>(sqlite3_column_bytes(row, 2)));
            cache_.emplace(std::move(key), Value(std::in_place_index<2>, std::move(value)));
        }
    }
    return rc == SQLITE_DONE ? std::string() : Message(db_.get());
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
    std::unique_lock<std::mutex> commits;
    if (writer_) commits = writer_->LockCommits();
    if (!WriteRow(key, value)) return false;
    Supersede(key);

    if (auto it = cache_.find(key); it != cache_.end()) {
        it->second = std::move(value);
    } else {
        cache_.emplace(std::string(key), std::move(value));
    }
    return true;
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
    if (writer_) writer_->Drop(key);
    if (auto it = unsaved_.find(key); it != unsaved_.end()) unsaved_.erase(it);
}

bool PreferenceStore::DeleteKey(std::string_view key) {
    std::unique_lock<std::mutex> commits;
    if (writer_) commits = writer_->LockCommits();
    sqlite3_stmt* statement = deleteOne_.get();
    const int rc = BindText(statement, 1, key);
    if (!Run(statement, rc)) return false;
    Supersede(key);
    if (auto it = cache_.find(key); it != cache_.end()) cache_.erase(it);
    return true;
}

bool PreferenceStore::DeleteAll() {
    std::unique_lock<std::mutex> commits;
    if (writer_) commits = writer_->LockCommits();
    if (!Run(deleteAll_.get(), SQLITE_OK)) return false;
    if (writer_) writer_->DropAll();
    unsaved_.clear();
    cache_.clear();
    return true;
}

void PreferenceStore::SetStringDeferred(std::string_view key, std::string value) {
    if (!writer_) {
        const char* database = sqlite3_db_filename(db_.get(), "main");
        try {
            writer_ = std::make_unique<DeferredWriter>(database != nullptr ? database : "", file_);
        } catch (const std::system_error& e) {
            // No thread to be had: the value is written now instead.
            Logger::Instance().Write(LogType::Warning,
                                     std::string("preference writer thread not started: ") + e.what());
            if (!SetString(key, value)) LogNotSaved(key, lastError_);
            return;
        }
    }
    ReportDeferredFailures();
    if (auto it = unsaved_.find(key); it != unsaved_.end()) unsaved_.erase(it);
    if (auto it = cache_.find(key); it != cache_.end()) {
        it->second = Value(std::in_place_index<2>, value);
    } else {
        cache_.emplace(std::string(key), Value(std::in_place_index<2>, value));
    }
    writer_->Push(key, std::move(value));
}

bool PreferenceStore::Flush() {
    if (!writer_) return true;
    writer_->WaitIdle();
    ReportDeferredFailures();
    const std::unique_lock<std::mutex> commits = writer_->LockCommits();
    bool stored = true;
    for (auto it = unsaved_.begin(); it != unsaved_.end();) {
        const auto cached = cache_.find(*it);
        if (cached != cache_.end() && !WriteRow(*it, cached->second)) {
            LogNotSaved(*it, lastError_);
            stored = false;
            ++it;
        } else {
            it = unsaved_.erase(it);
        }
    }
    return stored;
}

void PreferenceStore::ReportDeferredFailures() {
    if (!writer_) return;
    for (DeferredWriter::Failure& failure : writer_->TakeFailures()) {
        LogNotSaved(failure.key, failure.error);
        unsaved_.insert(std::move(failure.key));
    }
}

bool PreferenceStore::Run(sqlite3_stmt* statement, int bindResult) {
    // A single statement outside BEGIN is its own transaction: SQLITE_DONE means committed.
    std::string reason;
    if (bindResult != SQLITE_OK) {
        reason = sqlite3_errstr(bindResult);
    } else if (sqlite3_step(statement) != SQLITE_DONE) {
        reason = Message(db_.get());
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (!reason.empty()) return Fail(reason);
    lastError_.clear();
    return true;
}

bool PreferenceStore::Fail(std::string_view reason) {
    lastError_ = WriteError(file_, reason);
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

std::vector<PreferenceStore::Entry> PreferenceStore::Entries() const {
    std::vector<Entry> entries;
    entries.reserve(cache_.size());
    for (const auto& [key, value] : cache_) {
        Entry entry{key, static_cast<PrefType>(value.index()), 0, 0.0, {}};
        if (const auto* i = std::get_if<0>(&value)) entry.i = *i;
        if (const auto* f = std::get_if<1>(&value)) entry.f = *f;
        if (const auto* s = std::get_if<2>(&value)) entry.s = *s;
        entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace engine
