// What an analytics event costs the game thread: LogEvent with the event
// file already at its cap (the worst case: every event also lets the oldest
// go), while the writer thread rewrites the file beside it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/Analytics.h"

namespace {

void BM_LogEventIntoAFullFile(benchmark::State& state) {
    const std::string path = std::filesystem::temp_directory_path() / ("td_bench_events_" + std::to_string(getpid()));
    {
        td::EventLog::Settings settings;
        settings.path = path;
        td::EventLog log(settings);
        long long n = 0;
        // Fill it to the cap first.
        while (log.Dropped() == 0) log.LogEvent("run_end", {{"score", n++}, {"coins", 37LL}});
        for (auto _ : state) log.LogEvent("run_end", {{"score", n++}, {"coins", 37LL}});
        state.counters["events_kept"] = log.Pending();
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_LogEventIntoAFullFile)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
