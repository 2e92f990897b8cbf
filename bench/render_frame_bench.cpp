// Drawing one frame of the boss fight, and of the main menu, with the desktop renderer: the draw
// list of the heaviest moment (see draw_list_bench) drawn into a 518 x 921 window and presented,
// over and over, the same list each time. On Mesa's software rasteriser (llvmpipe, drawing on the
// calling thread as the game has it for a window of a phone's size) this is most of the game's CPU;
// the CPU column is the figure. Needs a display (run under xvfb-run); skipped without one.
// Argument: the layers left out, added up (0: the whole frame; 1 the backdrop's nebula, 2 its
// starfields and planet, 4 the other sprites and the particles, 8 the heads-up display).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "core/game_manager.h"
#include "enemies/autopilot.h"
#include "enemies/boss_enemy.h"
#include "enemies/boss_fight.h"
#include "platform/backend/frame_driver.h"
#include "platform/backend/headless/headless_loop.h"
#include "platform/backend/sdl/sdl_renderer.h"
#include "platform/engine/game_object.h"
#include "platform/engine/random.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/render/draw_list.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_cache.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/texture_atlas.h"
#include "platform/render/world_drawer.h"
#include "platform/ui/canvas_drawer.h"
#include "platform/ui/text_renderer.h"
#include "scenes/scenes.h"

namespace {

constexpr int kWidth = 518, kHeight = 921;

enum Layer { kNebula = 1, kStars = 2, kSprites = 4, kInterface = 8 };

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

// Hides the sprites and particles of the left-out layers (0: shows everything again).
void HideLayers(engine::World& w, int hidden) {
    for (auto* c : w.OfClass<render::SpriteRenderer>()) {
        if (!c) continue;
        auto* s = static_cast<render::SpriteRenderer*>(c);
        Layer layer = s->shape == "fight.nebula" ? kNebula
                      : s->sortingOrder <= -97   ? kStars  // the starfields and the planet
                                                 : kSprites;
        s->enabled = (hidden & layer) == 0;
    }
    for (auto* c : w.OfClass<render::ParticleSystem>())
        if (c) c->enabled = (hidden & kSprites) == 0;
}

// The one window of the program: null (and the reason in `error`) without a display.
Window* TheWindow(std::string& error) {
    static Window window;
    static std::string why;
    static bool open = window.Open(why);
    error = why;
    return open ? &window : nullptr;
}

void BM_RenderBossFight(benchmark::State& state) {
    std::string error;
    Window* w = TheWindow(error);
    if (!w) {
        state.SkipWithError(("no display: " + error).c_str());
        return;
    }
    Window& window = *w;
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
    const auto hidden = static_cast<int>(state.range(0));
    HideLayers(loop.world(), hidden);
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
        if ((hidden & kInterface) == 0) canvases.Build(loop.world(), list, &text, &cache);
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
    HideLayers(loop.world(), 0);
    Autopilot::engaged = false;
    loop.world().UnloadScene();
}
BENCHMARK(BM_RenderBossFight)
    ->ArgName("left_out")
    ->Arg(0)
    ->Arg(kNebula)
    ->Arg(kStars)
    ->Arg(kSprites)
    ->Arg(kInterface)
    ->Arg(kNebula | kStars | kSprites | kInterface)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// The main menu's home screen (where the game starts), drawn the same way: its frame built by
// the frame driver as the window does, then drawn and presented over and over.
void BM_RenderMenu(benchmark::State& state) {
    std::string error;
    Window* w = TheWindow(error);
    if (!w) {
        state.SkipWithError(("no display: " + error).c_str());
        return;
    }
    Window& window = *w;
    headless::ResetPlatformValues();
    engine::Screen::width = kWidth;
    engine::Screen::height = kHeight;
    RegisterScenes();
    static headless::Loop loop;
    loop.store().Clear();
    loop.store().SetInt("MusicOn", 1);
    loop.store().SetInt("SFXOn", 1);
    loop.world().LoadSceneNow("MainMenu");
    render::TextureAtlas atlas;
    render::SpriteCache cache{atlas};
    ui::TextRenderer text{atlas};
    text.Load(ui::FindDejaVuSans());
    backend::Presentation present{kWidth, kHeight, &text, &cache, &atlas};
    backend::FrameDriver driver(loop.world());
    for (int i = 0; i < 240; ++i) driver.Frame(1.f / 60, &present);  // the fade is over
    sdl::Viewport vp = sdl::FitPortrait(kWidth, kHeight);
    for (int i = 0; i < 30; ++i) {
        window.renderer.Draw(driver.list(), atlas, vp);
        window.renderer.Present();
    }
    for (auto _ : state) {
        window.renderer.Draw(driver.list(), atlas, vp);
        window.renderer.Present();
    }
    state.counters["triangles"] = static_cast<double>(driver.list().triangleCount());
    loop.world().UnloadScene();
}
BENCHMARK(BM_RenderMenu)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
