// One frame of the heaviest moment of a fight in the gameplay scene: the boss with both
// weapons (every gun, homing missiles), a ring of escort minions, shooting minions and seekers
// of the spawner, the fastest ship in a power shot, and 100 stars drawn to the ship by the
// magnet. Each iteration is one 60 Hz frame; the counters give the median, 95th and 99th
// percentile of the frame itself (keeping the moment going between frames is not timed).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "arena/object_pooler.h"
#include "fight/boss_enemy.h"
#include "fight/boss_fight.h"
#include "fight/fight_rules.h"
#include "fight/magnet_script.h"
#include "platform/backend/headless/headless_loop.h"
#include "platform/engine/game_object.h"
#include "platform/engine/random.h"
#include "platform/engine/reflect.h"
#include "platform/engine/world.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/rigidbody2d.h"
#include "run/game_manager.h"
#include "scenes/gameplay/fight_content.h"
#include "scenes/scenes.h"

namespace {

constexpr int kStars = 100;
constexpr int kFastestShip = 5;

// Sets a bool field of the first component of a class, when the game has it; false if not.
bool SetBool(const char* cls, const char* field, bool value) {
    const reflect::ClassDesc* c = reflect::FindClass(cls);
    if (!c) return false;
    const reflect::FieldDesc* f = c->Field(field);
    if (!f || f->type->kind != reflect::Kind::Bool) return false;
    for (auto* comp : engine::World::current->components())
        if (comp && &comp->Class() == c) {
            *static_cast<bool*>(f->address(comp)) = value;
            return true;
        }
    return false;
}

// Keeps 100 stars on their way to the ship: a star about to reach the ship (or taken) goes
// back out on a ring around it, so every timed frame has all 100 in flight.
void FeedStars(std::vector<engine::GameObject*>& stars, engine::ObjectRef ship) {
    if (!ship) return;
    engine::Vec2 at = ship->position().xy();
    for (size_t i = 0; i < stars.size(); ++i) {
        engine::GameObject* s = stars[i];
        if (!s) continue;
        if (s->activeSelf() && (s->position().xy() - at).Length() > 1.2f) continue;
        float radius = 2.5f + 0.05f * static_cast<float>(i % 40);
        engine::Vec2 p = at + engine::UpFromRotation(static_cast<float>(i) * 3.6f) * radius;
        s->SetPosition({p, 0});
        s->SetActive(true);
        s->GetComponent<MagnetScript>()->Player = ship;
    }
    MagnetScript::playercol = true;
}

void BM_HeaviestFightFrame(benchmark::State& state) {
    // One loop for the whole program: handles kept by the platform (the main camera) belong
    // to the world they were taken in.
    headless::ResetPlatformValues();
    RegisterScenes();
    static headless::Loop loop;
    loop.store().SetInt("SelectedPlayer", kFastestShip);
    loop.store().SetFloat("BulletSpeed4", 0.1f);  // a fully upgraded fire rate
    engine::Random::InitState(21);
    loop.world().LoadSceneNow("SampleScene");
    GameManager::savedPlayer = kFastestShip;
    engine::ObjectRef ship = fight::FindShip();

    using namespace fight_content;
    engine::Instantiate(BossTemplate(5), {0, 3, 0});  // both weapons
    engine::Instantiate(BossTemplate(4), {0, 2, 0});  // its escort ring of minions
    for (int i = 0; i < 4; ++i) {
        engine::Instantiate(EnemyTemplate(2), {-1.5f + static_cast<float>(i), 4, 5});
        engine::Instantiate(EnemyTemplate(3), {-1.5f + static_cast<float>(i), 4.5f, 5});
    }
    std::vector<engine::GameObject*> stars;
    if (ObjectPooler* pool = ObjectPooler::SharedInstance.get())
        for (int i = 0; i < kStars; ++i)
            if (engine::GameObject* s = pool->GetPooledObject("Star")) {
                s->SetActive(true);  // taken: the next request gives another copy
                stars.push_back(s);
            }
    for (auto* s : stars) s->SetActive(false);
    if (std::getenv("NOSTARS")) stars.clear();

    auto keepTheMomentGoing = [&] {
        GameManager::PlayerHealth = 1e6f;
        BossFight::bossIsdead = false;  // a boss fight is on: no bullet finishes the bosses
        for (auto* c : engine::World::current->components())
            if (auto* b = dynamic_cast<BossEnemy*>(c)) b->BossHealth = 1e9f;
        SetBool("Player5", "tripleshot", true);
        // Minions shot down come back, so the moment keeps its minions and seekers.
        for (int i = engine::World::current->CountWithTag("Enemy"); i < 8; ++i)
            engine::Instantiate(fight_content::EnemyTemplate(2 + i % 2),
                                {-1.5f + static_cast<float>(i % 4), 4.5f, 5});
        FeedStars(stars, ship);
    };
    for (int i = 0; i < 240; ++i) {  // four seconds: every gun has fired, shots fill the view
        keepTheMomentGoing();
        loop.Frame(1.f / 60.f);
    }

    std::vector<double> frames;
    frames.reserve(100000);
    for (auto _ : state) {
        state.PauseTiming();
        keepTheMomentGoing();
        state.ResumeTiming();
        auto t0 = std::chrono::steady_clock::now();
        loop.Frame(1.f / 60.f);
        frames.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                .count());
    }
    std::sort(frames.begin(), frames.end());
    if (!frames.empty()) {
        state.counters["median_us"] = frames[frames.size() / 2];
        state.counters["p95_us"] = frames[frames.size() * 95 / 100];
        state.counters["p99_us"] = frames[frames.size() * 99 / 100];
    }
    state.counters["objects"] = static_cast<double>(engine::World::current->objects().size());
    state.counters["shown_stars"] = engine::World::current->CountWithTag("Star");
    state.counters["ship"] = ship ? 1 : 0;
    state.counters["power_shot"] = SetBool("Player5", "tripleshot", true) ? 1 : 0;
    if (auto* phys = physics::Physics2D::Of(engine::World::current))
        state.counters["contacts"] = phys->contactCount();
    if (std::getenv("TAGS")) {
        std::map<std::string, int> tags;
        for (auto* o : engine::World::current->objects())
            if (o && o->activeInHierarchy()) ++tags[o->tag + "/" + o->name];
        for (auto& [t, n] : tags) std::printf("%s %d\n", t.c_str(), n);
    }
    loop.world().UnloadScene();
}
BENCHMARK(BM_HeaviestFightFrame)->Unit(benchmark::kMicrosecond)->Iterations(5000);

}  // namespace

BENCHMARK_MAIN();
