/*
 * Times a PreferenceStore kept in a throwaway folder: single sets, reads and opens in the usual
 * timing loops, then the spread of 100000 writes timed one by one, beside similar upserts made
 * straight through SQLite. Each benchmark declares its TempFolder ahead of the store or database,
 * so the folder goes away only after the files in it are closed. When a store does not open,
 * OpenFilled has already marked the state as skipped, so its callers just return.
 */
#include "engine/storage/PreferenceStore.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::PreferenceStore;

// A fresh folder under the system temp folder, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "prefs-bench-XXXXXX").string();
        // mkdtemp replaces the X's in place, hence the writable buffer, and creates the folder. On
        // failure path_ stays empty and the destructor removes nothing.
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    // A copy would remove the same folder again, perhaps while the other owner still uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder() {
        // With the error_code overload a failed removal is reported in ec, so no filesystem_error
        // leaves the destructor.
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }

    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

// A store holding `keys` ints named "key0".."keyN-1", as a game's settings would.
std::unique_ptr<PreferenceStore> OpenFilled(benchmark::State& state, const TempFolder& folder, int keys) {
    std::string error;
    auto store = PreferenceStore::Open(folder.Path() / "prefs.db", error);
    if (!store) {
        state.SkipWithError(error.c_str());
        return nullptr;
    }
    for (int n = 0; n < keys; ++n) store->SetInt("key" + std::to_string(n), n);
    return store;
}

void BM_PrefSetInt(benchmark::State& state) {
    TempFolder folder;
    auto store = OpenFilled(state, folder, 100);
    if (!store) return;
    int value = 0;
    for (auto _ : state) {
        if (!store->SetInt("audio.volume", value)) {
            // SkipWithError does not leave the loop by itself, so the break is needed.
            state.SkipWithError(store->LastError().c_str());
            break;
        }
        value ^= 1;  // a changed value each time, so every set is a real write
    }
}
BENCHMARK(BM_PrefSetInt);

void BM_PrefSetFloat(benchmark::State& state) {
    TempFolder folder;
    auto store = OpenFilled(state, folder, 100);
    if (!store) return;
    float value = 0.25f;
    for (auto _ : state) {
        if (!store->SetFloat("video.gamma", value)) {
            state.SkipWithError(store->LastError().c_str());
            break;
        }
        // Goes 0.25, 0.75, 0.25 and so on; both are exact in binary, so each set differs from the
        // one before.
        value = 1.0f - value;
    }
}
BENCHMARK(BM_PrefSetFloat);

void BM_PrefSetString(benchmark::State& state) {
    TempFolder folder;
    auto store = OpenFilled(state, folder, 100);
    if (!store) return;
    // Both strings are built ahead of the timing, equal in length but different in content, and
    // next flips between them.
    const std::string values[] = {std::string(static_cast<std::size_t>(state.range(0)), 'a'),
                                  std::string(static_cast<std::size_t>(state.range(0)), 'b')};
    int next = 0;
    for (auto _ : state) {
        if (!store->SetString("player.name", values[next])) {
            state.SkipWithError(store->LastError().c_str());
            break;
        }
        next ^= 1;
    }
    // Counts the value's characters without the key: 16 or 4096 bytes an iteration.
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PrefSetString)->Arg(16)->Arg(4096);

void BM_PrefGetInt(benchmark::State& state) {
    TempFolder folder;
    auto store = OpenFilled(state, folder, 100);
    if (!store) return;
    // The store was filled with key0 to key99, so this times a hit; the default -1 is for a
    // missing key.
    for (auto _ : state) benchmark::DoNotOptimize(store->GetInt("key42", -1));
}
BENCHMARK(BM_PrefGetInt);

void BM_PrefGetString(benchmark::State& state) {
    TempFolder folder;
    auto store = OpenFilled(state, folder, 100);
    if (!store) return;
    store->SetString("player.name", "a player name of some length");
    for (auto _ : state) benchmark::DoNotOptimize(store->GetString("player.name"));
}
BENCHMARK(BM_PrefGetString);

// Opening an existing store with `range(0)` keys, which loads them all into memory.
void BM_PrefOpen(benchmark::State& state) {
    TempFolder folder;
    // The returned store is a temporary, destroyed at the end of this condition, so the filled
    // database is closed before the loop opens it again.
    if (!OpenFilled(state, folder, static_cast<int>(state.range(0)))) return;
    for (auto _ : state) {
        std::string error;
        auto store = PreferenceStore::Open(folder.Path() / "prefs.db", error);
        if (!store) {
            state.SkipWithError(error.c_str());
            break;
        }
        // The store is destroyed at the end of each iteration, so the time covers closing as well
        // as opening.
        benchmark::DoNotOptimize(store.get());
    }
}
BENCHMARK(BM_PrefOpen)->Arg(100)->Arg(10000);

}  // namespace

namespace {

// The worst single main-thread write in kWorstWrites int sets, beside raw SQLite with one prepared
// statement in WAL mode with its automatic checkpoint (which runs inside the commit that fills the log),
// and without any checkpoint (what is left is the machine: a busy one preempts a write now and then).
constexpr int kWorstWrites = 100000;

// Calls write(n) for n from 0 to kWorstWrites - 1, timing each call alone, then sorts the times
// and reads the counters off by position. write returns false on failure, which ends the run
// without counters.
template <class Write>
void ReportWorst(benchmark::State& state, Write&& write) {
    std::vector<double> micros;
    // Reserved up front so that the vector does not reallocate between the timed writes.
    micros.reserve(kWorstWrites);
    for (int n = 0; n < kWorstWrites; ++n) {
        const auto start = std::chrono::steady_clock::now();
        if (!write(n)) {
            state.SkipWithError("write failed");
            return;
        }
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    // Of 100000 sorted times this is index 99900, so only the last 100 places are at or beyond it.
    state.counters["p999_us"] = micros[micros.size() * 999 / 1000];
    state.counters["worst_us"] = micros.back();
    // upper_bound finds the first time above 1000 microseconds; a write of exactly 1000 is not
    // counted.
    state.counters["over_1ms"] =
        static_cast<double>(micros.end() - std::upper_bound(micros.begin(), micros.end(), 1000.0));
}

void BM_PrefWorstOf100kWrites(benchmark::State& state) {
    for (auto _ : state) {
        TempFolder folder;
        auto store = OpenFilled(state, folder, 100);
        if (!store) return;
        // The keys cycle through key0 to key999, so from the second thousand on each write puts a
        // new number under an existing key.
        ReportWorst(state, [&](int n) { return store->SetInt("key" + std::to_string(n % 1000), n); });
    }
}
// One iteration already holds all 100000 writes, so the library is kept from repeating it to
// gather time.
BENCHMARK(BM_PrefWorstOf100kWrites)->Iterations(1)->Unit(benchmark::kMillisecond);

// `checkpoints` false: the log is never copied back, the floor a write can reach on this machine.
void RawSqliteWorstOf100kWrites(benchmark::State& state, bool checkpoints) {
    for (auto _ : state) {
        TempFolder folder;
        sqlite3* db = nullptr;
        if (sqlite3_open((folder.Path() / "raw.db").c_str(), &db) != SQLITE_OK) {
            state.SkipWithError("cannot open");
            // SQLite usually hands out a handle even when opening fails, and it has to be closed;
            // closing null does nothing.
            sqlite3_close(db);
            return;
        }
        sqlite3_exec(db,
                     "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                     "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);",
                     nullptr, nullptr, nullptr);
        // Zero turns off the automatic checkpoint for this connection, so the log keeps growing
        // through the run.
        if (!checkpoints) sqlite3_wal_autocheckpoint(db, 0);
        sqlite3_stmt* upsert = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO prefs(key, type, value) VALUES(?1, 0, ?2) "
                           "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                           -1, &upsert, nullptr);
        ReportWorst(state, [&](int n) {
            const std::string key = "key" + std::to_string(n % 1000);
            // SQLITE_STATIC makes SQLite keep the pointer without copying, so key must live
            // through the step; the next call binds a new one before stepping again.
            sqlite3_bind_text(upsert, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_STATIC);
            sqlite3_bind_int(upsert, 2, n);
            const bool done = sqlite3_step(upsert) == SQLITE_DONE;
            // The statement must be reset before it can be bound again. With no open transaction,
            // each completed step is its own commit.
            sqlite3_reset(upsert);
            return done;
        });
        // The statement goes first, as sqlite3_close refuses to close a connection that still has
        // one. Both calls come after the timed writes.
        sqlite3_finalize(upsert);
        sqlite3_close(db);
    }
}
void BM_RawSqliteWorstOf100kWrites(benchmark::State& state) {
    RawSqliteWorstOf100kWrites(state, true);
}
BENCHMARK(BM_RawSqliteWorstOf100kWrites)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_RawSqliteNoCheckpointWorstOf100kWrites(benchmark::State& state) {
    RawSqliteWorstOf100kWrites(state, false);
}
BENCHMARK(BM_RawSqliteNoCheckpointWorstOf100kWrites)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
