// Costs of the tracking client: one event built, signed and queued, and the offline store when full.
// The store's writes are deferred: the frame pays the join and the hand-over, the writer thread the commit.
#include <benchmark/benchmark.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "core/DeploySettings.h"
#include "engine/core/Engine.h"
#include "engine/core/Logger.h"
#include "engine/net/HttpModule.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/PreferenceStore.h"
#include "shell/ScriptedShell.h"
#include "shell/ShellModule.h"
#include "telemetry/KRVBrokenNetworkLog.h"
#include "telemetry/KorvathHelper.h"

namespace {

namespace fs = std::filesystem;
using rv::KorvathHelper;
using rv::KRVBrokenNetworkLog;

constexpr int kDrainEvery = 1000;  // events between pauses that hand the queued requests back

// A headless run of the game with the tracking client started: a real preference store in a temporary
// folder, the scripted shell, and a tracking service address where nothing listens (requests fail fast
// and are dropped while the timing is paused).
class TrackingRun {
public:
    explicit TrackingRun(benchmark::State& state) {
        std::random_device rd;
        dir_ = fs::temp_directory_path() / ("rvbench-tracking-" + std::to_string(rd()));
        fs::create_directories(dir_);
        engine::Logger::Instance().SetOutputEnabled(false);
        engine_ = std::make_unique<engine::Engine>(engine::EngineConfig{dir_, dir_, true, 60});
        std::string error;
        auto store = engine::PreferenceStore::Open(dir_ / "prefs.db", error);
        if (!store) {
            state.SkipWithError(error.c_str());
            return;
        }
        engine_->SetPrefs(std::move(store));
        shell_ = &shell::ShellModule::Install(*engine_, std::make_unique<shell::ScriptedShell>());
        rv::DeploySettings deploy;
        deploy.trackingService = "https://127.0.0.1:1";
        deploy.socialAppId = "123456789012345";
        deploy.attributionToken = "abc123def456";
        rv::DeploySettings::SetCurrent(deploy);
        engine::PlayerPrefs::SetInt(KorvathHelper::kInstallKey, 1);
        KorvathHelper::Init("7301", "5f3c9a1e7b2d4c60");
        ok_ = KorvathHelper::IsInited();
        if (!ok_) state.SkipWithError("the tracking client did not start");
    }
    ~TrackingRun() {
        engine_.reset();
        rv::DeploySettings::SetCurrent({});
        std::error_code ec;
        fs::remove_all(dir_, ec);
        engine::Logger::Instance().SetOutputEnabled(true);
    }
    TrackingRun(const TrackingRun&) = delete;
    TrackingRun& operator=(const TrackingRun&) = delete;

    bool ok() const { return ok_; }
    engine::Engine& engine() { return *engine_; }
    shell::ScriptedShell& shell() { return *shell_; }

    // Delivers the requests in flight and runs a frame, offline so that nothing is resent.
    void Settle() {
        shell_->answers.network = false;
        engine::HttpModule::Of(*engine_).Drain(10);
        engine_->Step();
        shell_->answers.network = true;
        shell_->ClearCalls();
    }

private:
    fs::path dir_;
    std::unique_ptr<engine::Engine> engine_;
    shell::ScriptedShell* shell_ = nullptr;
    bool ok_ = false;
};

// An event sent at once: its object and the request body built, the body signed, the request handed
// to the HTTP module.
void BM_TrackJustBuiltSignedQueued(benchmark::State& state) {
    TrackingRun run(state);
    if (!run.ok()) return;
    int n = 0;
    for (auto _ : state) {
        KorvathHelper::TrackJust("getItem", {"skin_01", 2});
        if (++n % kDrainEvery == 0) {
            state.PauseTiming();
            run.Settle();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_TrackJustBuiltSignedQueued);

// A batched event: its object built and appended to the batch (the batch is signed when it is sent).
void BM_TrackBatched(benchmark::State& state) {
    TrackingRun run(state);
    if (!run.ok()) return;
    int n = 0;
    for (auto _ : state) {
        KorvathHelper::Track("getItem", {"skin_01", 2});
        if (++n % kDrainEvery == 0) {
            state.PauseTiming();
            for (int f = 0; f < 121; ++f) run.engine().Step();  // the batch is posted
            run.Settle();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_TrackBatched);

// The offline store filled with `count` events as the client writes them.
KRVBrokenNetworkLog* FillStore(TrackingRun& run, std::size_t count = KRVBrokenNetworkLog::SaveMaxNum) {
    run.shell().answers.network = false;
    for (std::size_t i = 0; i < count; ++i) KorvathHelper::Track("getItem", {"skin_" + std::to_string(i), 2});
    KRVBrokenNetworkLog* store = KRVBrokenNetworkLog::Instance();
    run.engine().Step();  // written once
    return store;
}

// One entry added to a full store: the oldest goes, the write waits for the end of the frame.
void BM_OfflineStoreAddWhenFull(benchmark::State& state) {
    TrackingRun run(state);
    if (!run.ok()) return;
    KRVBrokenNetworkLog* store = FillStore(run);
    const std::string entry = store->Entries().back();
    for (auto _ : state) store->AddNewLog(entry);
    state.counters["entries"] = static_cast<double>(store->Count());
    state.counters["entry_bytes"] = static_cast<double>(entry.size());
}
BENCHMARK(BM_OfflineStoreAddWhenFull);

// The end-of-frame write of a full store after one entry came in, as the main thread pays it: its 3000
// entries joined, the text cached and queued for the writer thread.
void BM_OfflineStoreAddAndWriteWhenFull(benchmark::State& state) {
    TrackingRun run(state);
    if (!run.ok()) return;
    KRVBrokenNetworkLog* store = FillStore(run);
    const std::string entry = store->Entries().back();
    for (auto _ : state) {
        store->AddNewLog(entry);  // every text differs from the last: each write is a real one
        store->Save();
    }
    state.counters["stored_bytes"] = static_cast<double>(KRVBrokenNetworkLog::Join(store->Entries()).size());
}
BENCHMARK(BM_OfflineStoreAddAndWriteWhenFull)->Unit(benchmark::kMicrosecond);

// The same write waited for until committed (as on pause and quit): what the writer thread takes off the
// frame.
void BM_OfflineStoreAddWriteAndFlushWhenFull(benchmark::State& state) {
    TrackingRun run(state);
    if (!run.ok()) return;
    KRVBrokenNetworkLog* store = FillStore(run);
    const std::string entry = store->Entries().back();
    for (auto _ : state) {
        store->AddNewLog(entry);
        store->Save();
        engine::PlayerPrefs::Flush();
    }
}
BENCHMARK(BM_OfflineStoreAddWriteAndFlushWhenFull)->Unit(benchmark::kMicrosecond);

// A plain (synchronous) small write on the main thread of a game whose writer thread runs: while it is
// idle, and right after a full store's text was handed to it (the write then waits for that commit).
void BM_PrefSmallWriteBesideTheWriter(benchmark::State& state) {
    TrackingRun run(state);
    if (!run.ok()) return;
    const bool busy = state.range(0) != 0;
    KRVBrokenNetworkLog* store = FillStore(run);
    const std::string entry = store->Entries().back();
    engine::PlayerPrefs::Flush();
    int value = 0;
    for (auto _ : state) {
        if (busy) {
            state.PauseTiming();
            store->AddNewLog(entry);
            store->Save();
            state.ResumeTiming();
        }
        engine::PlayerPrefs::SetInt("audio.volume", value ^= 1);
    }
}
BENCHMARK(BM_PrefSmallWriteBesideTheWriter)
    ->ArgName("writer_busy")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

// The synchronous write alone for a store of N entries (what the writer thread commits): the stored text,
// shifted by one entry each time.
void BM_OfflineStoreWrite(benchmark::State& state) {
    TrackingRun run(state);
    if (!run.ok()) return;
    const auto count = static_cast<std::size_t>(state.range(0));
    KRVBrokenNetworkLog* store = FillStore(run, count + 1);
    const std::deque<std::string>& all = store->Entries();
    const std::string texts[2] = {KRVBrokenNetworkLog::Join({all.begin(), all.end() - 1}),
                                  KRVBrokenNetworkLog::Join({all.begin() + 1, all.end()})};
    int n = 0;
    for (auto _ : state) engine::PlayerPrefs::SetString(KRVBrokenNetworkLog::kStoreKey, texts[++n % 2]);
    state.counters["stored_bytes"] = static_cast<double>(texts[0].size());
}
BENCHMARK(BM_OfflineStoreWrite)->Arg(100)->Arg(500)->Arg(1000)->Arg(3000)->Unit(benchmark::kMicrosecond);

}  // namespace
