// One frame of the main menu at phone size (540 x 960), through the game's frame driver with
// a presentation, as the window runs it: the world's frame (the controller's balances and
// switches, the board's pass, the list entries, the starfield) and the draw list of the
// backdrop and the canvas (header, board, list). The game work is the driver's own measure of
// both; allocations are counted per frame once warm (global operator new is counted here).
//
//   BM_MenuFrame/screen:0  the home screen with the header (balances in compact form).
//   BM_MenuFrame/screen:1  the missions screen: the board on a complete mission with its
//                          reward panel, and the list on screen.
//   BM_MenuFrame/screen:2  the missions screen while the list glides after a fling.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "missions/menu_mission_manager.h"
#include "platform/backend/frame_driver.h"
#include "platform/backend/headless/headless_loop.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/ui/widgets.h"
#include "scenes/scenes.h"

#include "bench/bench_fixture.h"
#include "bench/count_allocations.h"

namespace {

constexpr int kWidth = 540, kHeight = 960;
constexpr float kFrame = 1.f / 60.f;

// Pixels covered by the list's triangles over the screen's pixels: what a software renderer
// (as under a virtual display) pays for, more than for the game work.
double Overdraw(const render::DrawList& list) {
    double area = 0;
    for (size_t i = 0; i + 2 < list.indices.size(); i += 3) {
        const auto& a = list.vertices[list.indices[i]];
        const auto& b = list.vertices[list.indices[i + 1]];
        const auto& c = list.vertices[list.indices[i + 2]];
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5;
    }
    return area / (static_cast<double>(list.width) * list.height);
}

void BM_MenuFrame(benchmark::State& state) {
    const int screen = static_cast<int>(state.range(0));
    bench::PrepareScenes(kWidth, kHeight);
    static headless::Loop loop;
    prefs::Store& store = loop.store();
    store.Clear();
    store.SetInt("TotalStars", 123456);
    store.SetInt("TotalGems", 4321);
    store.SetInt("HighScore", 2048);
    store.SetInt("MusicOn", 1);
    store.SetInt("SFXOn", 1);
    store.SetInt("ToMissions", screen > 0 ? 1 : 0);
    store.SetInt("MProgress", 6);
    for (int n = 1; n <= 6; ++n) store.SetString("M" + std::to_string(n), "COMPLETED");
    for (int k = 1; k <= 3; ++k) store.SetString("M7C_CHALLENGE" + std::to_string(k), "COMPLETED");
    loop.world().LoadSceneNow("MainMenu");

    static bench::Presenter presenter(kWidth, kHeight);
    backend::FrameDriver driver(loop.world());
    auto* view = loop.world().Find<ui::ScrollRect>();
    auto step = [&] {
        if (screen == 2 && view && view->velocity == 0) {
            view->normalizedPosition = view->normalizedPosition > 0.5f ? 0 : 0.2f;
            view->velocity = 1.5f;  // a fling: the list glides and slows down
        }
        engine::Screen::width = kWidth;
        engine::Screen::height = kHeight;
        driver.Frame(kFrame, &presenter.present);
    };
    for (int i = 0; i < 240; ++i) step();  // warm: pictures painted, glyphs made, fade gone

    bench::MeasureFrameWork(state, driver, allocations, step);
    state.counters["triangles"] = static_cast<double>(driver.list().triangleCount());
    state.counters["overdraw"] = Overdraw(driver.list());
    loop.world().UnloadScene();
}
BENCHMARK(BM_MenuFrame)->DenseRange(0, 2)->ArgName("screen")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
