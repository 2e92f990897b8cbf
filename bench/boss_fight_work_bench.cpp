// The game's own work per frame in a boss fight at 1080x1920: the frame driver's frame with a
// presentation (world, UI, texts into the atlas), as the window and the page run it, with the
// boss called at once and ship and boss kept alive. The same program is built for the desktop
// (build/release/bench/) and as WebAssembly (scripts/web-perf runs it in Node.js, the engine
// of Chromium), so the two figures compare the same work; the page itself is measured in
// the same fight by bench/web/perf.js. Prints one JSON object: microseconds per frame.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/frame_driver.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/physics/physics2d.h"
#include "platform/prefs/current.h"
#include "platform/prefs/memory_store.h"
#include "platform/render/sprite_cache.h"
#include "platform/render/texture_atlas.h"
#include "platform/scenario/path.h"
#include "platform/scenario/words.h"
#include "platform/ui/text_renderer.h"
#include "scenes/scenes.h"

namespace {

constexpr int kWarmUpFrames = 180;  // three seconds: the boss is in and firing
constexpr int kFrames = 1200;

// As the page's Module.game.set does.
bool Set(const char* path, const char* value) {
    scenario::Resolved r = scenario::Resolve(path);
    return r.error.empty() && scenario::Write(r.place, scenario::Word{value, false}).empty();
}

}  // namespace

int main() {
    RegisterScenes();
    prefs::MemoryStore store;
    prefs::SetCurrent(&store);
    engine::Screen::width = 1080;
    engine::Screen::height = 1920;
    auto world = std::make_unique<engine::World>();
    engine::World::current = world.get();
    world->physics = std::make_unique<physics::Physics2D>(*world);
    backend::FrameDriver driver(*world);
    render::TextureAtlas atlas;
    render::SpriteCache cache{atlas};
    ui::TextRenderer text{atlas};
#ifdef __EMSCRIPTEN__
    const bool fonts = text.Load({"/fonts/DejaVuSans.ttf", "/fonts/DejaVuSans-Bold.ttf"});
#else
    const bool fonts = text.Load(ui::FindDejaVuSans());
#endif
    if (!fonts || !world->LoadSceneNow("SampleScene")) {
        std::fprintf(stderr, "boss_fight_work: no fonts or no gameplay scene\n");
        return 1;
    }
    Set("BossFight.BossTime", "0");
    backend::Presentation present;
    present.width = engine::Screen::width;
    present.height = engine::Screen::height;
    present.text = &text;
    present.cache = &cache;
    present.atlas = &atlas;

    std::vector<double> work;
    double sim = 0, drawList = 0;
    bool boss = false;
    for (int frame = 0; frame < kWarmUpFrames + kFrames; ++frame) {
        if (frame % 30 == 0) {  // as bench/web/perf.js keeps the fight going
            Set("GameManager.PlayerHealth", "100");
            boss = Set("BossEnemy.BossHealth", "1000000") || boss;
        }
        driver.Frame(1.f / 60.f, &present);
        if (frame < kWarmUpFrames) continue;
        sim += driver.simSeconds() * 1e6;
        drawList += driver.drawListSeconds() * 1e6;
        work.push_back((driver.simSeconds() + driver.drawListSeconds()) * 1e6);
    }
    std::sort(work.begin(), work.end());
    const double n = static_cast<double>(work.size());
    std::printf(
        "{\"frames\": %zu, \"boss\": %s, \"workPerFrameUs\": %.1f, \"workMedianUs\": %.1f, "
        "\"simPerFrameUs\": %.1f, \"drawListPerFrameUs\": %.1f, \"triangles\": %zu}\n",
        work.size(), boss ? "true" : "false", (sim + drawList) / n, work[work.size() / 2], sim / n,
        drawList / n, driver.list().triangleCount());
    world->UnloadScene();
    engine::World::current = nullptr;
    prefs::SetCurrent(nullptr);
    return 0;
}
