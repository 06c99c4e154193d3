// The simulation's cost per frame, without rendering: the real headless
// program loop (bot, gestures, engine frame) over a busy run the autoplay
// plays with a fixed seed, from a returning player's profile.
//
//   cpu_us_mean, cpu_us_p99   thread CPU microseconds per simulated frame
//                             of the game itself (the engine's frame), over
//                             the frames of play once warmed up
//   bot_us_mean, bot_us_p99   the bot's own share of those frames (what it
//                             sees and decides, and its gestures), apart
//   allocs_per_frame          heap allocations per such frame (this binary
//   alloc_frames_pct          counts every operator new), and the share of
//   allocs_max                frames that allocated at all
//   peak_rss_mib              the process's peak resident memory
//   frames                    how many frames were measured
// With TD_BENCH_ALLOC_TRACE=1 in the environment, every allocation made in
// a measured frame prints a backtrace to stderr (resolve the addresses with
// addr2line -f -C -e td_autoplay_bench), to find what still allocates.
#include <benchmark/benchmark.h>
#include <execinfo.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

#include "BenchProfile.h"
#include "app/Headless.h"
#include "core/Modules.h"
#include "engine/loop/Engine.h"

// ---------------------------------------------------------------- counting allocator

namespace {
unsigned long long gAllocations = 0;
bool gTracing = false;  // in a measured frame, with tracing asked for

void Trace() {
    static bool inside = false;  // backtrace() may allocate the first time
    if (!gTracing || inside) return;
    inside = true;
    void* frames[24];
    const int n = backtrace(frames, 24);
    static const char kMark[] = "allocation in a measured frame:\n";
    [[maybe_unused]] ssize_t w = write(2, kMark, sizeof kMark - 1);
    backtrace_symbols_fd(frames, n, 2);
    inside = false;
}

void* Allocate(std::size_t n) {
    ++gAllocations;
    Trace();
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* AllocateAligned(std::size_t n, std::align_val_t a) {
    ++gAllocations;
    const std::size_t align = static_cast<std::size_t>(a);
    if (void* p = std::aligned_alloc(align, (n + align - 1) / align * align)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    ++gAllocations;
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    ++gAllocations;
    return std::malloc(n ? n : 1);
}
void* operator new(std::size_t n, std::align_val_t a) { return AllocateAligned(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return AllocateAligned(n, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace td {
namespace {

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Play settles after the first seconds of a run (first segments placed,
// pools of effects filled): frames before this are not the steady state.
constexpr double kWarmUpSeconds = 15;
constexpr double kSessionSeconds = 150;
constexpr uint64_t kSeed = 7;

void BM_AutoplayFrames(benchmark::State& state) {
    std::vector<double> cpuUs, botUs;
    std::vector<unsigned long long> allocs;
    for (auto _ : state) {
        Options o;
        o.headless = true;
        o.autoplay = true;
        o.seed = kSeed;
        o.seconds = kSessionSeconds;
        o.prefsPath = bench::ReturningPlayerProfile("autoplay");
        cpuUs.clear();
        botUs.clear();
        allocs.clear();
        cpuUs.reserve(static_cast<size_t>(kSessionSeconds * 60) + 16);
        allocs.reserve(cpuUs.capacity());
        botUs.reserve(cpuUs.capacity());
        double lastCpu = ThreadCpuSeconds(), frameCpu = lastCpu;
        unsigned long long lastAllocs = gAllocations;
        const bool trace = std::getenv("TD_BENCH_ALLOC_TRACE") != nullptr;
        HeadlessHooks hooks;
        hooks.beforeFrame = [&](Engine&, long long) { frameCpu = ThreadCpuSeconds(); };
        hooks.afterFrame = [&](Engine& e, long long) {
            const double cpu = ThreadCpuSeconds();
            const unsigned long long n = gAllocations;
            // Steady play only: the menu, the intro and dialogs are not the game's hot loop.
            const bool measured = e.clock().realTime >= kWarmUpSeconds && Modules::statusGame == StatusGame::play;
            if (measured) {
                cpuUs.push_back((cpu - frameCpu) * 1e6);
                botUs.push_back((frameCpu - lastCpu) * 1e6);
                allocs.push_back(n - lastAllocs);
            }
            // The next frame is measured when this one was (close enough for a trace).
            gTracing = trace && measured;
            lastCpu = ThreadCpuSeconds();
            lastAllocs = gAllocations;
        };
        if (RunHeadless(o, hooks) != 0) state.SkipWithError("the headless session failed");
        gTracing = false;
    }
    if (cpuUs.empty()) {
        state.SkipWithError("no frames of play were measured");
        return;
    }
    const auto meanAndP99 = [](std::vector<double> v) {
        double sum = 0;
        for (double x : v) sum += x;
        std::sort(v.begin(), v.end());
        const double n = static_cast<double>(v.size());
        return std::pair{sum / n, v[std::min(v.size() - 1, static_cast<size_t>(n * 0.99))]};
    };
    const auto [cpuMean, cpuP99] = meanAndP99(cpuUs);
    const auto [botMean, botP99] = meanAndP99(botUs);
    unsigned long long allocSum = 0, allocMax = 0, allocFrames = 0;
    for (unsigned long long a : allocs) {
        allocSum += a;
        allocMax = std::max(allocMax, a);
        allocFrames += a > 0 ? 1 : 0;
    }
    const double n = static_cast<double>(cpuUs.size());
    state.counters["cpu_us_mean"] = cpuMean;
    state.counters["cpu_us_p99"] = cpuP99;
    state.counters["bot_us_mean"] = botMean;
    state.counters["bot_us_p99"] = botP99;
    state.counters["allocs_per_frame"] = static_cast<double>(allocSum) / n;
    state.counters["alloc_frames_pct"] = 100.0 * static_cast<double>(allocFrames) / n;
    state.counters["allocs_max"] = static_cast<double>(allocMax);
    state.counters["frames"] = n;
    state.counters["peak_rss_mib"] = bench::PeakResidentMiB();
}
BENCHMARK(BM_AutoplayFrames)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace td

BENCHMARK_MAIN();
