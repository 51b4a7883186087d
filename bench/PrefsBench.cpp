/*
 * Times single writes, single reads and the opening of a preference store, each against a database
 * file in a temporary folder. Every benchmark creates its folder before its store, so the store is
 * destroyed first and the folder is removed after it. OpenFilled puts a set of int keys in place
 * before timing starts; if the store does not open, it marks the run as skipped and returns null,
 * and the benchmark leaves at once. The write loops switch between two values, so that no set
 * repeats the value already stored.
 */
#include "engine/storage/PreferenceStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;
using engine::PreferenceStore;

// A fresh folder under the system temp folder, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "prefs-bench-XXXXXX").string();
        // mkdtemp replaces the six X characters in place and creates the folder. On failure path_
        // stays empty, which tells the destructor to remove nothing.
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    // A copy would delete the same folder a second time, possibly while the other object still
    // uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder() {
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor.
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
        // Goes 0.25, 0.75, 0.25 and so on; both are exact in binary, so the value never drifts.
        value = 1.0f - value;
    }
}
BENCHMARK(BM_PrefSetFloat);

void BM_PrefSetString(benchmark::State& state) {
    TempFolder folder;
    auto store = OpenFilled(state, folder, 100);
    if (!store) return;
    // Both strings are built before the loop, so their allocation is not timed.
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
    // Counts the length of the value alone, without the key.
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PrefSetString)->Arg(16)->Arg(4096);

void BM_PrefGetInt(benchmark::State& state) {
    TempFolder folder;
    auto store = OpenFilled(state, folder, 100);
    if (!store) return;
    // key42 is among the 100 filled keys, so this times a successful lookup and not the default.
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
    // The returned store is a temporary that is destroyed at the end of this condition, so the
    // file is filled and closed before the timed loop opens it.
    if (!OpenFilled(state, folder, static_cast<int>(state.range(0)))) return;
    for (auto _ : state) {
        std::string error;
        // The store goes out of scope with each pass, so the time measured includes closing it.
        auto store = PreferenceStore::Open(folder.Path() / "prefs.db", error);
        if (!store) {
            state.SkipWithError(error.c_str());
            break;
        }
        benchmark::DoNotOptimize(store.get());
    }
}
BENCHMARK(BM_PrefOpen)->Arg(100)->Arg(10000);

}  // namespace
