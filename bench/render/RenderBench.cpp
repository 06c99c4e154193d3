// Renderer cost per frame at the phone's 540 x 960, offscreen:
//   DemoScene  the desktop's demo track (batched segments, coins, runner, HUD)
//   BusyScene  the same plus 200 more spinning coins and 40 interface panels
// "cpu_ms" is the time spent in the renderer's calls (what the game's
// thread pays); "frame_ms" adds waiting for the GPU to finish.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "app/DemoScene.h"
#include "engine/loop/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/gl/GLContext.h"
#include "engine/render/gl/Renderer.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/text/FreeTypeTextEngine.h"

namespace td {
namespace {

constexpr int kWidth = 540, kHeight = 960;

void AddBusyExtras(Engine& engine, UIDrawList& ui) {
    World& w = engine.world();
    auto coin = std::make_shared<Mesh>(Mesh::Cylinder(0.55f, 0.16f, 14, Color::Hex(0xf2a900)));
    auto mat = std::make_shared<Material>();
    mat->SetFloat(kMaterialGlow, 0.12f);
    for (int i = 0; i < 200; ++i) {
        GameObject* o = w.CreateObject("Coin");
        o->transform().SetPosition({static_cast<float>(i % 3 - 1) * 5, 1.1f, 3.0f + static_cast<float>(i) * 1.0f});
        o->transform().SetEulerAngles({90, static_cast<float>(i) * 17, 0});
        o->AddComponent<MeshRenderer>(coin, mat)->castsBlobShadow = true;
    }
    for (int i = 0; i < 40; ++i) {
        const float x = static_cast<float>(i % 5) * 100 + 10, y = static_cast<float>(i / 5) * 60 + 120;
        const auto base = static_cast<uint32_t>(ui.vertices.size());
        ui.vertices.push_back({x, y, 0, 0, 40, 30, 60, 200});
        ui.vertices.push_back({x + 90, y, 1, 0, 40, 30, 60, 200});
        ui.vertices.push_back({x + 90, y + 50, 1, 1, 40, 30, 60, 200});
        ui.vertices.push_back({x, y + 50, 0, 1, 40, 30, 60, 200});
        const auto start = static_cast<uint32_t>(ui.indices.size());
        for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) ui.indices.push_back(base + k);
        // Clipped panels, each its own command as scroll views make them.
        ui.commands.push_back({0, start, 6, static_cast<int>(x), static_cast<int>(y), 90, 50});
    }
}

void RenderScene(benchmark::State& state, bool busy) {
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
    FreeTypeTextEngine text;
    SetTextEngine(&text);
    Engine engine;
    engine.input().SetScreenSize(kWidth, kHeight);
    UISystem uiSystem(engine);
    BuildDemoScene(engine);
    engine.Frame(1.0 / 60);
    // The HUD as the toolkit draws it, laid out once; the busy extras after it.
    UIDrawList ui;
    uiSystem.BuildDrawList(ui);
    if (busy) AddBusyExtras(engine, ui);

    double cpuSeconds = 0, frameSeconds = 0;
    // Counts summed over the measured frames, as the times are.
    double drawCalls = 0, triangles = 0;
    for (auto _ : state) {
        engine.Frame(1.0 / 60);
        target.Bind();
        const auto t0 = std::chrono::steady_clock::now();
        renderer.BeginFrame(kWidth, kHeight);
        renderer.RenderWorld(engine.world());
        renderer.RenderUI(ui);
        const auto t1 = std::chrono::steady_clock::now();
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
    state.counters["draw_calls"] = drawCalls / n;
    state.counters["triangles"] = triangles / n;
    SetTextEngine(nullptr);
}

void BM_DemoScene(benchmark::State& state) { RenderScene(state, false); }
void BM_BusyScene(benchmark::State& state) { RenderScene(state, true); }
BENCHMARK(BM_DemoScene)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_BusyScene)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
}  // namespace td

BENCHMARK_MAIN();
