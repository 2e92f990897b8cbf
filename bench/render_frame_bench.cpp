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

#include "platform/backend/frame_driver.h"
#include "platform/backend/headless/headless_loop.h"
#include "platform/backend/sdl/sdl_renderer.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "scenes/scenes.h"

#include "bench/bench_fixture.h"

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

// The one window of the program, with the platform's values set for a new benchmark; null,
// and the benchmark skipped, without a display.
Window* PrepareWindow(benchmark::State& state) {
    static Window window;
    static std::string why;
    static bool open = window.Open(why);
    if (!open) {
        state.SkipWithError(("no display: " + why).c_str());
        return nullptr;
    }
    bench::PrepareScenes(kWidth, kHeight);
    return &window;
}

void BM_RenderBossFight(benchmark::State& state) {
    Window* w = PrepareWindow(state);
    if (!w) return;
    Window& window = *w;
    static headless::Loop loop;
    bench::StartBossFight(loop);
    const auto hidden = static_cast<int>(state.range(0));
    HideLayers(loop.world(), hidden);
    bench::DrawListFrame frame(kWidth, kHeight);
    frame.Build(loop.world(), (hidden & kInterface) == 0);
    sdl::Viewport vp = sdl::FitPortrait(kWidth, kHeight);
    for (int i = 0; i < 30; ++i) {  // shaders compiled, the atlas uploaded
        window.renderer.Draw(frame.list, frame.atlas, vp);
        window.renderer.Present();
    }
    for (auto _ : state) {
        window.renderer.Draw(frame.list, frame.atlas, vp);
        window.renderer.Present();
    }
    state.counters["triangles"] = static_cast<double>(frame.list.triangleCount());
    HideLayers(loop.world(), 0);
    bench::EndBossFight(loop);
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
    Window* w = PrepareWindow(state);
    if (!w) return;
    Window& window = *w;
    static headless::Loop loop;
    loop.store().Clear();
    loop.store().SetInt("MusicOn", 1);
    loop.store().SetInt("SFXOn", 1);
    loop.world().LoadSceneNow("MainMenu");
    bench::Presenter presenter(kWidth, kHeight);
    backend::FrameDriver driver(loop.world());
    for (int i = 0; i < 240; ++i) driver.Frame(1.f / 60, &presenter.present);  // the fade is over
    sdl::Viewport vp = sdl::FitPortrait(kWidth, kHeight);
    for (int i = 0; i < 30; ++i) {
        window.renderer.Draw(driver.list(), presenter.atlas, vp);
        window.renderer.Present();
    }
    for (auto _ : state) {
        window.renderer.Draw(driver.list(), presenter.atlas, vp);
        window.renderer.Present();
    }
    state.counters["triangles"] = static_cast<double>(driver.list().triangleCount());
    loop.world().UnloadScene();
}
BENCHMARK(BM_RenderMenu)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
