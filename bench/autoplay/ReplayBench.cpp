// What proving a score costs the server: one replay of a five-minute run,
// from the session's start to the frame the run was banked, in this process
// on one core (the worker's own work, without starting the process).
// Target: at most one second of one core.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <filesystem>

#include "BenchProfile.h"
#include "app/Headless.h"
#include "app/Options.h"
#include "app/Recording.h"
#include "engine/core/Log.h"

namespace td {
namespace {

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The bot plays one run of five minutes (it tires then, and the next
// obstacle ends it), and the session goes on to its results.
const Recording& FiveMinuteRun() {
    static const Recording recording = [] {
        Options o;
        o.headless = true;
        o.autoplay = true;
        o.autoplayTires = 300;
        o.seconds = 330;
        o.seed = 7;
        o.prefsPath = bench::ReturningPlayerProfile("replay");
        o.recordPath = (std::filesystem::path(o.prefsPath).parent_path() / "run.tdrec").string();
        if (RunHeadless(o) != 0) return Recording{};
        return LoadRecording(o.recordPath).recording;
    }();
    return recording;
}

void BM_VerifyFiveMinuteRun(benchmark::State& state) {
    SetLogLevel(LogLevel::Warn);
    const Recording& rec = FiveMinuteRun();
    if (rec.runs.empty()) {
        state.SkipWithError("the bot's session banked no run");
        return;
    }
    const RecordedRun& run = rec.runs.front();
    double cpu = 0;
    int n = 0;
    for (auto _ : state) {
        const double start = ThreadCpuSeconds();
        const ReplayedRun again = ReplayRecordedRun(rec, 0);
        cpu += ThreadCpuSeconds() - start;
        ++n;
        if (!again.ok || again.score != run.score || again.coins != run.coins) {
            state.SkipWithError("the replay did not bank the recorded run");
            return;
        }
    }
    state.counters["run_seconds"] = static_cast<double>(run.endFrame - run.startFrame) / rec.fps;
    state.counters["session_seconds"] = static_cast<double>(run.endFrame) / rec.fps;
    state.counters["cpu_seconds_per_verify"] = cpu / n;
    state.counters["recording_bytes"] = static_cast<double>(EncodeRecording(rec).size());
    state.counters["score"] = static_cast<double>(run.score);
}
BENCHMARK(BM_VerifyFiveMinuteRun)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace td

BENCHMARK_MAIN();
