// The renderer's cost in the real game at the phone's 540 x 960, offscreen:
// the game scene during a run the autoplay plays (seed 7, a returning
// player), warmed up first. Per rendered frame:
//   cpu_ms      the front door's rendering calls on the game's thread
//               (world, interface draw list, interface), wall time
//   thread_cpu_ms  the CPU time of that thread over those calls (without
//               waits for the driver's own threads)
//   frame_ms    the same plus waiting for the GPU to finish
//   draw_calls, triangles   of the last frame
// Run with SDL_VIDEODRIVER=offscreen where there is no display.
#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>

#include "BenchProfile.h"
#include "app/Autoplay.h"
#include "content/GameScene.h"
#include "content/StartupScenes.h"
#include "core/Modules.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/Gestures.h"
#include "engine/loop/Engine.h"
#include "engine/render/gl/GL.h"
#include "engine/render/gl/GLContext.h"
#include "engine/render/gl/Renderer.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/text/FreeTypeTextEngine.h"
#include "ui/LoadDataGame.h"

namespace td {
namespace {

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

constexpr int kWidth = 540, kHeight = 960;
constexpr double kFrame = 1.0 / 60;
constexpr double kWarmUpSeconds = 15;

void BM_GameSceneRender(benchmark::State& state) {
    GLContext context;
    GLContextConfig cfg;
    cfg.width = kWidth;
    cfg.height = kHeight;
    cfg.hidden = true;
    cfg.vsync = false;
    Renderer renderer;
    if (!context.Open(cfg) || !renderer.Init()) {
        state.SkipWithError("no GLES 3.0 context (try SDL_VIDEODRIVER=offscreen)");
        return;
    }
    RenderTarget target;
    target.Create(kWidth, kHeight);

    Options o;
    o.headless = true;
    o.prefsPath = bench::ReturningPlayerProfile("render");
    Modules::ResetToDefaults();
    ProvideHeadlessServices(o);
    FreeTypeTextEngine text;
    SetTextEngine(&text);
    {
        EngineConfig config;
        config.seed = 7;
        Engine engine(config);
        engine.input().SetScreenSize(kWidth, kHeight);
        AudioSystem::Install(engine);
        UISystem ui(engine);
        LoadDataGame::StartUp();
        RegisterStartupScenes(engine);
        engine.LoadScene(kMainGameScene, true);
        Autoplay bot;
        GestureSynth gestures;
        auto step = [&] {
            bot.Step(engine, gestures, kFrame);
            gestures.Step(engine.input(), kFrame);
            engine.Frame(kFrame);
        };
        for (int i = 0; i < static_cast<int>(kWarmUpSeconds / kFrame); ++i) step();

        UIDrawList uiDraw;
        double cpuSeconds = 0, frameSeconds = 0, threadSeconds = 0;
        // Counts summed over the measured frames, as the times are.
        double drawCalls = 0, triangles = 0;
        for (auto _ : state) {
            step();
            target.Bind();
            const double c0 = ThreadCpuSeconds();
            const auto t0 = std::chrono::steady_clock::now();
            renderer.BeginFrame(kWidth, kHeight);
            renderer.RenderWorld(engine.world());
            ui.BuildDrawList(uiDraw);
            renderer.RenderUI(uiDraw);
            const auto t1 = std::chrono::steady_clock::now();
            threadSeconds += ThreadCpuSeconds() - c0;
            glFinish();
            const auto t2 = std::chrono::steady_clock::now();
            cpuSeconds += std::chrono::duration<double>(t1 - t0).count();
            frameSeconds += std::chrono::duration<double>(t2 - t0).count();
            drawCalls += renderer.stats().drawCalls;
            triangles += renderer.stats().triangles;
        }
        const double n = static_cast<double>(state.iterations());
        state.counters["cpu_ms"] = cpuSeconds / n * 1000.0;
        state.counters["frame_ms"] = frameSeconds / n * 1000.0;
        state.counters["thread_cpu_ms"] = threadSeconds / n * 1000.0;
        state.counters["draw_calls"] = drawCalls / n;
        state.counters["triangles"] = triangles / n;
        state.counters["peak_rss_mib"] = bench::PeakResidentMiB();
        bot.Finish();
    }
    SetTextEngine(nullptr);
    ReleaseSessionServices();
    renderer.Shutdown();
    target.Destroy();
    context.Close();
}
BENCHMARK(BM_GameSceneRender)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
}  // namespace td

BENCHMARK_MAIN();
