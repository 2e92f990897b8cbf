// One frame of the gameplay scene with a ship in a power shot and its bullets filling the
// view, on the full scene (arena, run interface, fight) with the fight's spawner and
// encounters held back, so that the frame is the ships' own load: the ship, its volleys from
// the pool, every bullet in flight through the physics and the edges.
//
//   BM_GameplayFrame/ship:N/mode:0  the ship holds its fire: the rest of the scene, for scale.
//   BM_GameplayFrame/ship:N/mode:1  the ship at the fastest interval its upgrades reach with the
//                                   power shot kept on: the natural worst case of play.
//   BM_GameplayFrame/ship:N/mode:2  firing faster than the pool can supply, so that every pooled
//                                   bullet of the ship is in flight and volleys find it empty.
//
// Each iteration is one 60 Hz frame of the scene (the world's frame and the audio players; the
// headless loop's scripted services are left out: they are not the game's). Counters: the median
// and 95th percentile of the frame, the bullets in flight, and heap allocations per frame (global
// operator new is counted here; the warm-up lets every pool, vector and physics block reach its
// working size first).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <new>
#include <vector>

#include "arena/object_pooler.h"
#include "fight/boss_fight.h"
#include "fight/enemy.h"
#include "fight/mini_boss.h"
#include "platform/audio/mixer.h"
#include "platform/backend/headless/headless_loop.h"
#include "platform/engine/game_object.h"
#include "platform/engine/random.h"
#include "platform/engine/world.h"
#include "run/game_manager.h"
#include "scenes/scenes.h"
#include "scenes/tuning/ship_tuning.h"
#include "ships/player_ship.h"

#include "bench/count_allocations.h"

namespace {

// Holds the fight back: no enemy, pickup, mini-boss or boss comes during the measurement.
void HoldTheFightBack() {
    engine::World* w = engine::World::current;
    if (auto* spawner = w->Find<Enemy>()) {
        for (auto& c : spawner->SpawnSpeed) c = 1e9f;
        for (auto& c : spawner->powerups) c = 1e9f;
    }
    if (auto* mini = w->Find<MiniBoss>()) mini->MiniBossTime = 1e9f;
    if (auto* boss = w->Find<BossFight>()) boss->BossTime = 1e9f;
}

void SceneFrame(headless::Loop& loop) {
    constexpr float kFrame = 1.f / 60.f;
    loop.world().Frame(kFrame);
    audio::Mixer::Frame(loop.world(), kFrame);
}

void BM_GameplayFrame(benchmark::State& state) {
    const int shipNumber = static_cast<int>(state.range(0));
    const int mode = static_cast<int>(state.range(1));
    const ShipTraits& traits = kShipTraits[shipNumber - 1];
    const ship_tuning::ShipLayout& layout = ship_tuning::kShips[shipNumber - 1];

    // One loop for the whole program, as in the game: one world.
    headless::ResetPlatformValues();
    RegisterScenes();
    static headless::Loop loop;
    loop.store().Clear();
    loop.store().SetInt("SelectedPlayer", shipNumber);
    loop.store().SetFloat(traits.fireIntervalKey, layout.fastestInterval);
    engine::Random::InitState(5);
    loop.world().LoadSceneNow("SampleScene");
    HoldTheFightBack();

    ShipBase* ship = nullptr;
    for (auto* c : loop.world().components())
        if (auto* s = dynamic_cast<ShipBase*>(c); s && s->gameObject().activeInHierarchy())
            ship = s;
    if (!ship) {
        state.SkipWithError("no ship in play");
        return;
    }
    ship->gameObject().SetPosition({0, -4, 0});  // bullets take their longest way out
    if (mode == 2) ship->setspeed = 0.02f;
    if (mode == 0) ship->singleshot = false;

    auto keepFiring = [&] {
        GameManager::PlayerHealth = 1e6f;
        if (mode != 0) ship->tripleshot = true;  // a power-up taken again and again
    };
    for (int i = 0; i < 300; ++i) {  // five seconds: the pool and the routines reach their size
        keepFiring();
        SceneFrame(loop);
    }

    std::vector<double> frames;
    frames.reserve(1 << 20);
    int most = 0;
    const size_t before = allocations;
    for (auto _ : state) {
        keepFiring();
        auto t0 = std::chrono::steady_clock::now();
        SceneFrame(loop);
        auto t1 = std::chrono::steady_clock::now();
        frames.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        most = std::max(most, loop.world().CountWithTag(traits.bulletTag));
    }
    const size_t made = allocations - before;
    // frames.push_back never reallocates within the reserved capacity.
    std::sort(frames.begin(), frames.end());
    if (!frames.empty()) {
        state.counters["median_us"] = frames[frames.size() / 2];
        state.counters["p95_us"] = frames[frames.size() * 95 / 100];
        state.counters["allocs_per_frame"] =
            static_cast<double>(made) / static_cast<double>(frames.size());
    }
    state.counters["in_flight_max"] = most;
    state.counters["pooled"] = layout.poolCount;
    loop.world().UnloadScene();
}
BENCHMARK(BM_GameplayFrame)
    ->ArgsProduct({{4, 5}, {0, 1, 2}})
    ->ArgNames({"ship", "mode"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
