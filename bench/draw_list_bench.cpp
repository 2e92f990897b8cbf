// Building the frame's draw list (sprites, particles and the UI trees; the renderer's own
// work per frame, the GPU not included) for two busy scenes:
//   - the renderer's showcase: 40 enemies, 160 bullets, 90 stars, 6 bursts and a big panel
//     with texts, buttons, a slider and a scroll view;
//   - the gameplay scene in a boss fight: a boss with every gun, its escort, the spawner's
//     enemies and the fastest ship in a power shot, with the heads-up display.
// Counters: triangles in the list, and heap allocations per build once warm (global operator
// new is counted here), which should be 0.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>

#include "platform/backend/headless/headless_loop.h"
#include "platform/engine/game_object.h"
#include "platform/engine/random.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "scenes/scenes.h"
#include "scenes/showcase/showcase_scene.h"

#include "bench/bench_fixture.h"
#include "bench/count_allocations.h"

namespace {

constexpr int kWidth = 540, kHeight = 960;

void Measure(benchmark::State& state, engine::World& w, bench::DrawListFrame& frame,
             const std::function<void()>& between) {
    for (int i = 0; i < 120; ++i) {  // warm: pictures painted, glyphs made, buffers grown
        between();
        frame.Build(w);
    }
    size_t before = 0, builds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        between();
        before = allocations;
        state.ResumeTiming();
        frame.Build(w);
        state.PauseTiming();
        state.counters["allocations"] += static_cast<double>(allocations - before);
        state.ResumeTiming();
        ++builds;
    }
    state.counters["allocations"] /= static_cast<double>(builds ? builds : 1);
    state.counters["triangles"] = static_cast<double>(frame.list.triangleCount());
    state.counters["sprites"] = frame.world.spritesDrawn();
    state.counters["particles"] = frame.world.particlesDrawn();
}

void BM_ShowcaseDrawList(benchmark::State& state) {
    headless::ResetPlatformValues();
    engine::Screen::width = kWidth;
    engine::Screen::height = kHeight;
    static headless::Loop loop;
    engine::Random::InitState(3);
    showcase::RegisterShowcaseScene();
    loop.world().LoadSceneNow("RenderShowcase");
    static bench::DrawListFrame frame(kWidth, kHeight);
    Measure(state, loop.world(), frame, [] { loop.Frame(1.f / 60); });
    loop.world().UnloadScene();
}
BENCHMARK(BM_ShowcaseDrawList)->Unit(benchmark::kMicrosecond);

void BM_BossFightDrawList(benchmark::State& state) {
    bench::PrepareScenes(kWidth, kHeight);
    static headless::Loop loop;
    bench::StartBossFight(loop);
    static bench::DrawListFrame frame(kWidth, kHeight);
    Measure(state, loop.world(), frame, [] { bench::KeepFighting(loop); });
    bench::EndBossFight(loop);
}
BENCHMARK(BM_BossFightDrawList)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
