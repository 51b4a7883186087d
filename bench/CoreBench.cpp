// Frame loop and scene loading costs of the engine core.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"

namespace engine {

// A component that does nothing each frame: the cost measured is the engine's dispatch.
class BenchIdle : public Component {
    RV_COMPONENT(BenchIdle, Component)
public:
    float speed = 1.0f;
    int count = 0;
    Vector3 offset;
    // DoNotOptimize gives the body something the compiler may not remove, at next to no cost.
    void Update() override { benchmark::DoNotOptimize(count); }
};
RV_REGISTER_TYPE(BenchIdle)
void BenchIdle::Describe(TypeBuilder<BenchIdle>& b) {
    // These names are also the keys in the scene that BM_LoadScene500Objects writes, so rename
    // them in both places.
    b.Field("speed", &BenchIdle::speed).Field("count", &BenchIdle::count).Field("offset", &BenchIdle::offset);
}

}  // namespace engine

namespace {

using namespace engine;

// The random suffix keeps runs at the same time apart. The caller removes the folder.
std::filesystem::path TempFolder() {
    std::random_device rd;
    auto p = std::filesystem::temp_directory_path() / ("rvbench-" + std::to_string(rd()));
    std::filesystem::create_directories(p / "Scenes");
    return p;
}

// Never finishes, so each routine started stays live and is resumed frame after frame.
Routine Spin() {
    for (;;) co_await NextFrame();
}

void BM_FrameIdleComponentsAndRoutines(benchmark::State& state) {
    auto dir = TempFolder();
    {
        Engine e({dir, dir, true, 60});
        World& w = e.world();
        std::vector<BenchIdle*> comps;
        for (int i = 0; i < 10000; ++i) comps.push_back(w.CreateObject('o' + std::to_string(i))->AddComponent<BenchIdle>());
        // Only the first 1000 of the 10000 components also run a routine.
        for (int i = 0; i < 1000; ++i) comps[static_cast<std::size_t>(i)]->StartCoroutine(Spin());
        // Leaves first-frame work out of the timing.
        e.Step();
        for (auto _ : state) e.Step();
        state.counters["routines"] = static_cast<double>(e.routines().liveCount());
    }
    // The engine's scope has closed by now, so it no longer uses the folder.
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FrameIdleComponentsAndRoutines)->Unit(benchmark::kMicrosecond);

void BM_LoadScene500Objects(benchmark::State& state) {
    auto dir = TempFolder();
    {
        std::ofstream f(dir / "Scenes" / "Big.scene.json");
        f << "{\"objects\":[";
        for (int i = 0; i < 500; ++i) {
            if (i) f << ",";
            // Ids start at 1 and positions fill rows of 20: for i = 45 the object gets id 46 and
            // position [5,2,0]. The stream's block ends before the engine starts, so the file is
            // complete when it is loaded.
            f << "{\"id\":" << i + 1 << ",\"name\":\"Obj" << i << "\",\"position\":[" << i % 20 << "," << i / 20
              << ",0],\"components\":[{\"type\":\"BenchIdle\",\"speed\":2.5,\"count\":" << i
              << ",\"offset\":[1,2,3]}]}";
        }
        f << "]}";
    }
    {
        Engine e({dir, dir, true, 60});
        for (auto _ : state) {
            if (!e.scenes().LoadSceneNow("Big")) state.SkipWithError("scene did not load");
        }
        // Counted after the last load; a number that grew with the iterations would mean that
        // loads pile up.
        state.counters["objects"] = static_cast<double>(e.world().objectCount());
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadScene500Objects)->Unit(benchmark::kMillisecond);

}  // namespace
