// Drawing one frame of the boss fight with the desktop renderer: the draw list of the heaviest
// moment (see draw_list_bench) drawn into a 518 x 921 window and presented, over and over, the
// same list each time. On Mesa's software rasteriser (llvmpipe, drawing on the calling thread
// as the game has it for a window of a phone's size) this is most of the game's CPU; the CPU
// column is the figure. Needs a display (run under xvfb-run); skipped without one.
// Arguments: which layers of the world are drawn (0 everything, 1 without the backdrop's
// nebula, 2 the backdrop only).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "core/game_manager.h"
#include "enemies/autopilot.h"
#include "enemies/boss_enemy.h"
#include "enemies/boss_fight.h"
#include "platform/backend/headless/headless_loop.h"
#include "platform/backend/sdl/sdl_renderer.h"
#include "platform/engine/game_object.h"
#include "platform/engine/random.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/render/draw_list.h"
#include "platform/render/sprite_cache.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/texture_atlas.h"
#include "platform/render/world_drawer.h"
#include "platform/ui/canvas_drawer.h"
#include "platform/ui/text_renderer.h"
#include "scenes/scenes.h"

namespace {

constexpr int kWidth = 518, kHeight = 921;

enum Layers { kEverything = 0, kWithoutNebula = 1, kBackdropOnly = 2 };

struct Window {
    SDL_Window* window = nullptr;
    sdl::Renderer renderer;
    bool Open(std::string& error) {
        setenv("LP_NUM_THREADS", "0", 0);  // as the game sets it for a window this size
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            error = SDL_GetError();
            return false;
        }
        window = SDL_CreateWindow("Render bench", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  kWidth, kHeight, 0);
        if (!window) {
            error = SDL_GetError();
            return false;
        }
        return renderer.Create(window, false, &error);
    }
    ~Window() {
        renderer.Destroy();
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

// Shows or hides the sprites of a layer while the list is built.
void ShowLayers(engine::World& w, Layers layers) {
    for (auto* c : w.OfClass<render::SpriteRenderer>()) {
        if (!c) continue;
        auto* s = static_cast<render::SpriteRenderer*>(c);
        bool backdrop = s->sortingOrder <= -97;  // nebula, starfields and the planet
        bool nebula = s->shape == "fight.nebula";
        s->enabled = layers == kEverything || (layers == kWithoutNebula && !nebula) ||
                     (layers == kBackdropOnly && backdrop);
    }
}

void BM_RenderBossFight(benchmark::State& state) {
    static Window window;
    static std::string error;
    static bool open = window.Open(error);
    if (!open) {
        state.SkipWithError(("no display: " + error).c_str());
        return;
    }
    headless::ResetPlatformValues();
    engine::Screen::width = kWidth;
    engine::Screen::height = kHeight;
    RegisterScenes();
    static headless::Loop loop;
    loop.store().SetInt("SelectedPlayer", 5);
    engine::Random::InitState(21);
    loop.world().LoadSceneNow("SampleScene");
    if (auto* f = loop.world().Find<BossFight>()) f->BossTime = 0;
    Autopilot::engaged = true;
    for (int i = 0; i < 360; ++i) {  // the boss is in and firing
        GameManager::PlayerHealth = 1e6f;
        for (auto* c : engine::World::current->components())
            if (auto* b = dynamic_cast<BossEnemy*>(c)) b->BossHealth = 1e9f;
        loop.Frame(1.f / 60);
    }
    const auto layers = static_cast<Layers>(state.range(0));
    ShowLayers(loop.world(), layers);
    render::TextureAtlas atlas;
    render::SpriteCache cache{atlas};
    ui::TextRenderer text{atlas};
    text.Load(ui::FindDejaVuSans());
    render::WorldDrawer world;
    ui::CanvasDrawer canvases;
    render::DrawList list;
    auto build = [&] {
        atlas.BeginFrame();
        cache.BeginFrame();
        text.BeginFrame();
        list.Clear();
        list.width = kWidth;
        list.height = kHeight;
        list.solidU = atlas.solidU();
        list.solidV = atlas.solidV();
        world.Build(loop.world(), list, &cache);
        if (layers != kBackdropOnly) canvases.Build(loop.world(), list, &text, &cache);
    };
    build();
    sdl::Viewport vp = sdl::FitPortrait(kWidth, kHeight);
    for (int i = 0; i < 30; ++i) {  // shaders compiled, the atlas uploaded
        window.renderer.Draw(list, atlas, vp);
        window.renderer.Present();
    }
    for (auto _ : state) {
        window.renderer.Draw(list, atlas, vp);
        window.renderer.Present();
    }
    state.counters["triangles"] = static_cast<double>(list.triangleCount());
    ShowLayers(loop.world(), kEverything);
    Autopilot::engaged = false;
    loop.world().UnloadScene();
}
BENCHMARK(BM_RenderBossFight)
    ->ArgName("layers")
    ->Arg(kEverything)
    ->Arg(kWithoutNebula)
    ->Arg(kBackdropOnly)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
