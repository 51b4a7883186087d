#include "engine/storage/PreferenceStore.h"

#include <sqlite3.h>

#include <climits>
#include <cmath>
#include <system_error>
#include <utility>

namespace engine {

namespace {

constexpr int kBusyTimeoutMs = 2000;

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

}  // namespace

void PreferenceStore::DatabaseCloser::operator()(sqlite3* db) const noexcept {
    sqlite3_close(db);
}

void PreferenceStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const noexcept {
    sqlite3_finalize(statement);
}

PreferenceStore::PreferenceStore(std::filesystem::path file) : file_(std::move(file)) {}

PreferenceStore::~PreferenceStore() = default;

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

    const char* upsert =
        "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
        "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
    if (!Prepare(upsert, upsert_, SQLITE_PREPARE_PERSISTENT) ||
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
    if (!Run(statement, rc)) return false;

    if (auto it = cache_.find(key); it != cache_.end()) {
        it->second = std::move(value);
    } else {
        cache_.emplace(std::string(key), std::move(value));
    }
    return true;
}

bool PreferenceStore::DeleteKey(std::string_view key) {
    sqlite3_stmt* statement = deleteOne_.get();
    const int rc = BindText(statement, 1, key);
    if (!Run(statement, rc)) return false;
    if (auto it = cache_.find(key); it != cache_.end()) cache_.erase(it);
    return true;
}

bool PreferenceStore::DeleteAll() {
    if (!Run(deleteAll_.get(), SQLITE_OK)) return false;
    cache_.clear();
    return true;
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
    lastError_ = "cannot write preference store " + file_.string() + ": ";
    lastError_ += reason;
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
