// The preference store beside raw SQLite (one prepared statement, WAL, synchronous=NORMAL) and beside a
// memory-mapped key-value store built outside this project (RV_BENCH_PEER in bench/CMakeLists.txt), in
// one run: the median main-thread int write of each, and how many acknowledged writes each loses when
// its process is killed with SIGKILL.
#include <MMKV.h>
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "engine/storage/PreferenceStore.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWrites = 1000;       // timed one by one
constexpr int kKeys = 100;          // keys written in turn
constexpr int kKillAfter = 3000;    // acknowledged writes before the kill
constexpr int kKillRounds = 5;

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "prefs-peer-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

std::string Key(int n) {
    return "key" + std::to_string(n % kKeys);
}

// One store under test: open in a folder, write an int, read it back.
struct Store {
    virtual ~Store() = default;
    virtual bool Write(const std::string& key, int value) = 0;
    virtual int Read(const std::string& key) = 0;
};

struct OurStore : Store {
    explicit OurStore(const fs::path& folder) {
        std::string error;
        store = engine::PreferenceStore::Open(folder / "prefs.db", error);
    }
    bool Write(const std::string& key, int value) override { return store && store->SetInt(key, value); }
    int Read(const std::string& key) override { return store ? store->GetInt(key, -1) : -1; }
    std::unique_ptr<engine::PreferenceStore> store;
};

struct RawSqlite : Store {
    explicit RawSqlite(const fs::path& folder) {
        sqlite3_open((folder / "raw.db").c_str(), &db);
        sqlite3_exec(db,
                     "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                     "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);",
                     nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db,
                           "INSERT INTO prefs(key, type, value) VALUES(?1, 0, ?2) "
                           "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                           -1, &upsert, nullptr);
        sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &select, nullptr);
    }
    ~RawSqlite() override {
        sqlite3_finalize(upsert);
        sqlite3_finalize(select);
        sqlite3_close(db);
    }
    bool Write(const std::string& key, int value) override {
        sqlite3_bind_text(upsert, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert, 2, value);
        const bool done = sqlite3_step(upsert) == SQLITE_DONE;
        sqlite3_reset(upsert);
        return done;
    }
    int Read(const std::string& key) override {
        sqlite3_bind_text(select, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_STATIC);
        const int value = sqlite3_step(select) == SQLITE_ROW ? sqlite3_column_int(select, 0) : -1;
        sqlite3_reset(select);
        return value;
    }
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* select = nullptr;
};

struct Peer : Store {
    explicit Peer(const fs::path& folder) {
        static const bool initialized = [] {
            MMKV::initializeMMKV(fs::temp_directory_path().string(), MMKVLogNone);
            return true;
        }();
        (void)initialized;
        const std::string root = folder.string();
        kv = MMKV::mmkvWithID("prefs", MMKV_SINGLE_PROCESS, nullptr, &root);
    }
    bool Write(const std::string& key, int value) override { return kv && kv->set(static_cast<int32_t>(value), key); }
    int Read(const std::string& key) override { return kv ? kv->getInt32(key, -1) : -1; }
    MMKV* kv = nullptr;
};

using Factory = std::function<std::unique_ptr<Store>(const fs::path&)>;

// Median and worst of kWrites int writes, each timed on its own.
void MedianWrite(benchmark::State& state, const Factory& make) {
    for (auto _ : state) {
        TempFolder folder;
        auto store = make(folder.Path());
        for (int n = 0; n < kKeys; ++n) store->Write(Key(n), n);  // keys exist: every write replaces
        std::vector<double> micros;
        micros.reserve(kWrites);
        for (int n = 0; n < kWrites; ++n) {
            const std::string key = Key(n);
            const auto start = std::chrono::steady_clock::now();
            const bool ok = store->Write(key, n);
            micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
            if (!ok) {
                state.SkipWithError("write failed");
                return;
            }
        }
        std::sort(micros.begin(), micros.end());
        state.counters["median_us"] = micros[micros.size() / 2];
        state.counters["worst_us"] = micros.back();
    }
}

// A child writes 1, 2, 3, ... to one key and acknowledges each write once it returned; it is killed
// after kKillAfter acknowledgements and the store is opened again: "lost" counts rounds whose reopened
// value is behind the last acknowledgement.
void KillSafety(benchmark::State& state, const Factory& make) {
    for (auto _ : state) {
        int lost = 0;
        for (int round = 0; round < kKillRounds; ++round) {
            TempFolder folder;
            int ack[2];
            if (pipe(ack) != 0) {
                state.SkipWithError("no pipe");
                return;
            }
            const pid_t child = fork();
            if (child == 0) {
                close(ack[0]);
                auto store = make(folder.Path());
                for (int n = 1;; ++n) {
                    if (!store->Write("counter", n)) _exit(3);
                    if (write(ack[1], &n, sizeof n) != sizeof n) _exit(4);
                }
            }
            close(ack[1]);
            int acknowledged = 0;
            for (int n = 0; n < kKillAfter; ++n) {
                int got = 0;
                if (read(ack[0], &got, sizeof got) != sizeof got) break;
                acknowledged = got;
            }
            kill(child, SIGKILL);
            int status = 0;
            while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
            close(ack[0]);
            auto store = make(folder.Path());
            if (store->Read("counter") < acknowledged) ++lost;
        }
        state.counters["rounds"] = kKillRounds;
        state.counters["lost"] = lost;
    }
}

std::unique_ptr<Store> MakeOurs(const fs::path& f) {
    return std::make_unique<OurStore>(f);
}
std::unique_ptr<Store> MakeRaw(const fs::path& f) {
    return std::make_unique<RawSqlite>(f);
}
std::unique_ptr<Store> MakePeer(const fs::path& f) {
    return std::make_unique<Peer>(f);
}

// The kill checks first: the peer's process-wide state is then made in the children only.
BENCHMARK_CAPTURE(KillSafety, PreferenceStore, MakeOurs)->Iterations(1);
BENCHMARK_CAPTURE(KillSafety, RawSqlite, MakeRaw)->Iterations(1);
BENCHMARK_CAPTURE(KillSafety, MemoryMappedPeer, MakePeer)->Iterations(1);
BENCHMARK_CAPTURE(MedianWrite, PreferenceStore, MakeOurs)->Iterations(1);
BENCHMARK_CAPTURE(MedianWrite, RawSqlite, MakeRaw)->Iterations(1);
BENCHMARK_CAPTURE(MedianWrite, MemoryMappedPeer, MakePeer)->Iterations(1);

}  // namespace
