// Pieces the frame benchmarks share: what a window keeps from frame to frame to present or
// build a frame's draw list, the measure of the frame driver's game work, and the boss fight
// that the drawing benchmarks take as their heaviest moment.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "fight/autopilot.h"
#include "fight/boss_enemy.h"
#include "fight/boss_fight.h"
#include "platform/backend/frame_driver.h"
#include "platform/backend/headless/headless_loop.h"
#include "platform/engine/random.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/render/draw_list.h"
#include "platform/render/sprite_cache.h"
#include "platform/render/texture_atlas.h"
#include "platform/render/world_drawer.h"
#include "platform/ui/canvas_drawer.h"
#include "platform/ui/text_renderer.h"
#include "run/game_manager.h"
#include "scenes/scenes.h"

namespace bench {

// A fresh start for a benchmark on the game's scenes: the platform's values reset, a screen of
// width x height pixels.
inline void PrepareScenes(int width, int height) {
    headless::ResetPlatformValues();
    engine::Screen::width = width;
    engine::Screen::height = height;
    RegisterScenes();
}

// The atlas, sprite cache and text renderer a window hands the frame driver to present.
struct Presenter {
    render::TextureAtlas atlas;
    render::SpriteCache cache{atlas};
    ui::TextRenderer text{atlas};
    backend::Presentation present;
    Presenter(int width, int height) {
        text.Load(ui::FindDejaVuSans());
        present = {width, height, &text, &cache, &atlas};
    }
};

// What the desktop front end keeps from frame to frame to build its list, and the build: the
// world's sprites and particles, then the canvases unless `withCanvases` is false.
struct DrawListFrame {
    render::TextureAtlas atlas;
    render::SpriteCache cache{atlas};
    ui::TextRenderer text{atlas};
    render::WorldDrawer world;
    ui::CanvasDrawer canvases;
    render::DrawList list;
    int width, height;

    DrawListFrame(int w, int h) : width(w), height(h) { text.Load(ui::FindDejaVuSans()); }
    void Build(engine::World& w, bool withCanvases = true) {
        atlas.BeginFrame();
        cache.BeginFrame();
        text.BeginFrame();
        list.Clear();
        list.width = width;
        list.height = height;
        list.solidU = atlas.solidU();
        list.solidV = atlas.solidV();
        world.Build(w, list, &cache);
        if (withCanvases) canvases.Build(w, list, &text, &cache);
    }
};

// Runs `step` (one frame through `driver`) once per iteration and reports the driver's game
// work per frame (the world's frame and the draw list, median and 95th percentile in ms) and
// the heap allocations per frame, read from the program's `allocations` counter.
template <class Step>
void MeasureFrameWork(benchmark::State& state, const backend::FrameDriver& driver,
                      const std::size_t& allocations, Step step) {
    std::vector<double> work;
    work.reserve(1 << 20);
    const std::size_t before = allocations;
    for (auto _ : state) {
        step();
        work.push_back((driver.simSeconds() + driver.drawListSeconds()) * 1e3);
    }
    const std::size_t made = allocations - before;
    std::sort(work.begin(), work.end());
    if (!work.empty()) {
        state.counters["work_median_ms"] = work[work.size() / 2];
        state.counters["work_p95_ms"] = work[work.size() * 95 / 100];
        state.counters["allocs_per_frame"] =
            static_cast<double>(made) / static_cast<double>(work.size());
    }
}

// One frame of the boss fight, with the ship and the boss kept alive.
inline void KeepFighting(headless::Loop& loop) {
    GameManager::PlayerHealth = 1e6f;
    for (auto* c : engine::World::current->components())
        if (auto* b = dynamic_cast<BossEnemy*>(c)) b->BossHealth = 1e9f;
    loop.Frame(1.f / 60);
}

// The gameplay scene in a boss fight: the fastest ship flown by the autopilot, the boss in and
// firing with every gun, its escort and the spawner's enemies; nobody dies.
inline void StartBossFight(headless::Loop& loop) {
    loop.store().SetInt("SelectedPlayer", 5);
    engine::Random::InitState(21);
    loop.world().LoadSceneNow("SampleScene");
    if (auto* f = loop.world().Find<BossFight>()) f->BossTime = 0;
    Autopilot::engaged = true;
    for (int i = 0; i < 360; ++i) KeepFighting(loop);  // the boss is in and firing
}

inline void EndBossFight(headless::Loop& loop) {
    Autopilot::engaged = false;
    loop.world().UnloadScene();
}

}  // namespace bench
