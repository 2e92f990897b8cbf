// One frame of the main menu at phone size (540 x 960) with the hangar or the shop open, through
// the game's frame driver with a presentation: the world's frame (the hangar's controllers and
// five upgrade panels, the offer timers, the carousel) and the draw list of the canvas. The game
// work is the driver's own measure; allocations are counted per frame once warm.
//
//   BM_HangarShopFrame/screen:0  the hangar at rest on an unlocked, upgraded ship.
//   BM_HangarShopFrame/screen:1  the hangar while its carousel slides from ship to ship.
//   BM_HangarShopFrame/screen:2  the shop with both offers counting down.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "frontend/shop_ui.h"
#include "hangar/ship_carousel.h"
#include "platform/backend/frame_driver.h"
#include "platform/backend/headless/headless_loop.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/ui/rect_transform.h"
#include "scenes/scenes.h"

#include "bench/bench_fixture.h"
#include "bench/count_allocations.h"

namespace {

constexpr int kWidth = 540, kHeight = 960;
constexpr float kFrame = 1.f / 60.f;

void BM_HangarShopFrame(benchmark::State& state) {
    const int screen = static_cast<int>(state.range(0));
    bench::PrepareScenes(kWidth, kHeight);
    static headless::Loop loop;
    prefs::Store& store = loop.store();
    store.Clear();
    store.SetInt("TotalStars", 123456);
    store.SetInt("TotalGems", 4321);
    store.SetInt("PlayerUnlocked3", 1);
    store.SetInt("SelectedPlayer", 4);
    store.SetInt("PlayerHealth3", 135);
    store.SetInt("healthup3", 1);
    store.SetInt("UpCount3", 1);
    engine::World& world = loop.world();
    world.LoadSceneNow("MainMenu");

    static bench::Presenter presenter(kWidth, kHeight);
    backend::FrameDriver driver(world);
    // Open the screen as its tile would.
    auto* carousel = world.Find<ShipCarousel>();
    auto* shop = world.Find<ShopUI>();
    engine::GameObject& root =
        screen < 2 ? *carousel->gameObject().parent()->parent() : shop->gameObject();
    root.SetActive(true);
    int frame = 0;
    auto step = [&] {
        if (screen == 1 && ++frame % 30 == 0)
            carousel->SlideTo(carousel->page == 4 ? 0 : carousel->page + 1);
        engine::Screen::width = kWidth;
        engine::Screen::height = kHeight;
        driver.Frame(kFrame, &presenter.present);
    };
    for (int i = 0; i < 240; ++i) step();  // warm: pictures painted, glyphs made

    bench::MeasureFrameWork(state, driver, allocations, step);
    state.counters["triangles"] = static_cast<double>(driver.list().triangleCount());
    world.UnloadScene();
}
BENCHMARK(BM_HangarShopFrame)->DenseRange(0, 2)->ArgName("screen")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
