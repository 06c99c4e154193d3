// What the loading screen and the saves cost:
//   BM_SegmentTemplates   building every segment template from the data
//   BM_SegmentPool        the pool built from them, one instance per step as
//                         the loading screen does: "us_per_segment"
//   BM_ProfileLoad        the whole profile read from a SQLite file
//   BM_ProfileSave        one save (the coin total with its check copy)
#include <benchmark/benchmark.h>

#include <chrono>

#include "BenchProfile.h"
#include "content/WorldContent.h"
#include "core/Modules.h"
#include "engine/loop/Engine.h"
#include "engine/scene/GameObject.h"
#include "platform/Services.h"
#include "ui/ProfileLoad.h"
#include "world/CreatePoolTerrains.h"

namespace td {
namespace {

// Set-up and teardown of each world are outside the timed part (manual time).
void BM_SegmentTemplates(benchmark::State& state) {
    for (auto _ : state) {
        Engine engine;
        WorldContent content;
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(content.BuildTemplates(engine.world()));
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        state.counters["templates"] = static_cast<double>(content.templates().size());
    }
}
BENCHMARK(BM_SegmentTemplates)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SegmentPool(benchmark::State& state) {
    double seconds = 0;
    int segments = 0;
    for (auto _ : state) {
        Engine engine;
        WorldContent content;
        content.BuildTemplates(engine.world());
        GameObject* o = engine.world().CreateObject("PoolTerrains");
        auto* pool = o->AddComponent<CreatePoolTerrains>();
        content.FillPool(*pool);
        const auto t0 = std::chrono::steady_clock::now();
        pool->CallStart();
        for (int guard = 0; pool->GetPercent() < 1.0f && guard < 100000; ++guard) pool->FixedUpdate();
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(s);
        seconds += s;
        segments += pool->totalObject;
    }
    state.counters["segments"] = segments / static_cast<double>(state.iterations());
    state.counters["us_per_segment"] = segments ? seconds * 1e6 / segments : 0;
}
BENCHMARK(BM_SegmentPool)->UseManualTime()->Unit(benchmark::kMillisecond);

// The profile lives in a SQLite file, as on the desktop.
struct ProfileScope {
    explicit ProfileScope(const std::string& name) {
        Options o;
        o.headless = true;
        o.prefsPath = bench::ReturningPlayerProfile(name);
        ProvideHeadlessServices(o);
    }
    ~ProfileScope() {
        ReleaseSessionServices();
        Modules::ResetToDefaults();
    }
};

void BM_ProfileLoad(benchmark::State& state) {
    ProfileScope profile("load");
    for (auto _ : state) {
        Modules::ResetToDefaults();
        LoadDataSave();
    }
}
BENCHMARK(BM_ProfileLoad)->Unit(benchmark::kMicrosecond);

void BM_ProfileSave(benchmark::State& state) {
    ProfileScope profile("save");
    LoadDataSave();
    for (auto _ : state) {
        Modules::totalCoin += 1;
        Modules::SaveCoin();
    }
}
BENCHMARK(BM_ProfileSave)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace td

BENCHMARK_MAIN();
