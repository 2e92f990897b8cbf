// The run's pacing as a player meets it: seeded headless runs of the gameplay scene on a fresh
// store, flown by the autopilot (at its own reactions or slowed to a new player's) or by a ship
// left where it starts, each until its first death or the cap. Per run: how long it lived,
// when the first boss came, which one and whether it was beaten, the damage taken per minute
// between fights, in mini-boss fights and in boss fights, the enemies on screen by minute and
// the fewest enemies in play between fights (after the opening, from 3 s after a fight). Then
// the totals. A benchmark
// only in name (it lives beside the benchmarks and is built like them).
//   fight_pacing_bench [--runs N] [--seed S] [--ship 1-5] [--cap SECONDS]
//                      [--finger SPEED] [--horizon SECONDS] [--idle] [--boss 0-5] [--miniboss 0-3]
//                      [--trace] [--sources] [--keep-alive] [--no-fights]
// --finger and --horizon set the autopilot's fingerSpeed and threatHorizon (a new player:
// --finger 3.75 --horizon 0.27); --idle never touches the screen; --boss and --miniboss make
// every boss or mini-boss of the run that kind (0 to 5 and 0 to 3, in the fight's order); --trace
// prints every second of each run;
// --sources sums the damage by the threat nearest to the ship when it was taken; --keep-alive
// keeps the ship's health up and --no-fights keeps the encounters away (the spawner's pacing
// alone, to the cap).
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "fight/autopilot.h"
#include "fight/boss_fight.h"
#include "fight/fight_director.h"
#include "fight/fight_rules.h"
#include "fight/mini_boss.h"
#include "platform/backend/headless/headless_loop.h"
#include "platform/engine/game_object.h"
#include "platform/engine/random.h"
#include "platform/engine/reflect.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "run/game_manager.h"
#include "scenes/scenes.h"

namespace {

struct Options {
    int runs = 10;
    unsigned seed = 1000;
    int ship = 1;
    double cap = 300;
    float finger = 0, horizon = 0;  // 0: the autopilot's own
    bool idle = false;
    int boss = -1, miniBoss = -1;
    bool trace = false;
    bool sources = false;
    bool keepAlive = false;
    bool noFights = false;
};

enum Phase { kBetween, kMiniBoss, kBoss, kPhases };
constexpr int kMinutes = 5;
// The opening that teaches; the floor of enemies in play is counted after it, and from this
// long after a fight (the slots stand still in fights; their enemies take a moment to come).
constexpr double kOpening = 15;
constexpr double kWaking = 3;

struct RunResult {
    double seconds = 0;
    double firstBossAt = -1;
    std::string firstBoss;
    bool firstBossBeaten = false;
    std::array<double, kPhases> damage{}, time{};
    std::array<double, kMinutes> enemySum{};
    std::array<int, kMinutes> enemySamples{};
    int floorBetween = -1;  // fewest enemies in play between fights after the opening
    std::map<std::string, double> damageBy;  // by the nearest threat when it was taken
};

Phase PhaseNow() {
    if (!BossFight::bossIsdead) return kBoss;
    if (!MiniBoss::MinibossIsdead) return kMiniBoss;
    return kBetween;
}

// Enemies ("Enemy": everything that can be shot for a point) in play, and those on screen.
void CountEnemies(const engine::World& w, int& inPlay, int& onScreen, std::string& boss) {
    inPlay = onScreen = 0;
    for (const engine::GameObject* o : w.objects()) {
        if (!o || o->destroyed() || !o->activeInHierarchy()) continue;
        if (o->tag == "BossEnemy") boss = o->name;
        if (o->tag != "Enemy") continue;
        ++inPlay;
        engine::Vec3 p = o->position();
        if (p.y < 5.2f && p.y > -5.2f && p.x > -3 && p.x < 3) ++onScreen;
    }
}

int StageNow(engine::World& w) {
    auto* d = w.Find<FightDirector>();
    return d ? d->stage : -1;
}

// The threat nearest to the ship (what a hit in the next frame most likely came from).
std::string NearestThreat(const engine::World& w) {
    engine::ObjectRef ship = fight::FindShip();
    if (!ship) return "-";
    const engine::Vec2 at = ship->position().xy();
    std::string name = "-";
    float best = 2.f;
    for (const engine::GameObject* o : w.objects()) {
        if (!o || o->destroyed() || !o->activeInHierarchy()) continue;
        if (o->tag != "Dodge" && o->tag != "Enemy" && o->tag != "MiniBoss" && o->tag != "BossEnemy")
            continue;
        float d = (o->position().xy() - at).Length();
        if (d < best) {
            best = d;
            name = o->name;
        }
    }
    return name;
}

// The encounter in play, as a prefix of a damage source ("Warden:", "Eye:"; none between fights).
std::string Encounter(const engine::World& w, Phase phase) {
    if (phase == kBetween) return {};
    const char* tag = phase == kBoss ? "BossEnemy" : "MiniBoss";
    for (const engine::GameObject* o : w.objects())
        if (o && !o->destroyed() && o->activeInHierarchy() && o->tag == tag) return o->name + ":";
    return phase == kBoss ? "boss:" : "mini:";
}

RunResult Fly(headless::Loop& loop, unsigned seed, const Options& opt) {
    reflect::ResetSharedFields();  // a fresh run: every shared field as at start-up
    loop.store().Clear();
    loop.store().SetInt("SelectedPlayer", opt.ship);
    engine::Random::InitState(seed);
    loop.world().LoadSceneNow("SampleScene");
    if (auto* pilot = loop.world().Find<Autopilot>()) {
        if (opt.finger > 0) pilot->fingerSpeed = opt.finger;
        if (opt.horizon > 0) pilot->threatHorizon = opt.horizon;
    }
    if (opt.boss >= 0)
        if (auto* f = loop.world().Find<BossFight>())
            for (auto& t : f->Boss) t = f->Boss[static_cast<size_t>(opt.boss)];
    if (opt.miniBoss >= 0)
        if (auto* m = loop.world().Find<MiniBoss>())
            for (auto& t : m->MiniBosses) t = m->MiniBosses[static_cast<size_t>(opt.miniBoss)];
    if (opt.noFights) {
        if (auto* m = loop.world().Find<MiniBoss>()) m->MiniBossTime = 1e9f;
        if (auto* f = loop.world().Find<BossFight>()) f->BossTime = 1e9f;
    }
    Autopilot::engaged = !opt.idle;
    const double start = engine::Time::time;
    RunResult r;
    float health = GameManager::PlayerHealth;
    double betweenFor = 0;  // seconds since the last fight ended
    const long maxFrames = static_cast<long>(opt.cap * 60 * 2);
    for (long frame = 0; engine::Time::time - start < opt.cap && frame < maxFrames; ++frame) {
        const std::string nearest = opt.sources ? NearestThreat(loop.world()) : std::string();
        if (opt.keepAlive) GameManager::PlayerHealth = health = 1e6f;
        loop.Frame(1.f / 60.f);
        // A completed mission pauses the run behind its banner; the run flies on, as if the
        // banner had been closed, so the figures measure the fight.
        if (engine::Time::timeScale == 0) engine::Time::timeScale = 1;
        const double t = engine::Time::time - start;
        const Phase phase = PhaseNow();
        r.time[phase] += engine::Time::deltaTime;
        if (GameManager::PlayerHealth < health) {
            r.damage[phase] += health - GameManager::PlayerHealth;
            if (opt.sources)
                r.damageBy[Encounter(loop.world(), phase) + nearest] +=
                    health - GameManager::PlayerHealth;
        }
        health = GameManager::PlayerHealth;
        int inPlay = 0, onScreen = 0;
        std::string boss;
        CountEnemies(loop.world(), inPlay, onScreen, boss);
        if (!boss.empty() && r.firstBoss.empty()) {
            r.firstBoss = boss;
            r.firstBossAt = t;
        }
        if (GameManager::bosseskilled > 0) r.firstBossBeaten = true;
        const int minute = static_cast<int>(t / 60);
        if (minute < kMinutes) {
            r.enemySum[static_cast<size_t>(minute)] += onScreen;
            ++r.enemySamples[static_cast<size_t>(minute)];
        }
        betweenFor = phase == kBetween ? betweenFor + engine::Time::deltaTime : 0;
        if (t >= kOpening && betweenFor >= kWaking &&
            (r.floorBetween < 0 || inPlay < r.floorBetween)) {
            r.floorBetween = inPlay;
            if (opt.trace) std::printf("  t=%5.2f a new low of %d enemies in play\n", t, inPlay);
        }
        if (opt.trace && static_cast<int>(t * 60) % 60 == 0)
            std::printf("  t=%5.1f %-7s stage=%d hp=%4.0f enemies in play %2d on screen %2d\n", t,
                        phase == kBoss       ? "boss"
                        : phase == kMiniBoss ? "mini"
                                             : "between",
                        StageNow(loop.world()), GameManager::PlayerHealth, inPlay, onScreen);
        if (GameManager::PlayerHealth <= 0) break;
    }
    r.seconds = engine::Time::time - start;
    Autopilot::engaged = false;
    return r;
}

double PerMinute(double damage, double seconds) {
    return seconds > 0 ? 60 * damage / seconds : 0;
}

bool ReadOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        auto number = [&](auto& field) {
            if (!v) return false;
            field = static_cast<std::remove_reference_t<decltype(field)>>(std::atof(v));
            ++i;
            return true;
        };
        bool ok = true;
        if (!std::strcmp(a, "--runs"))
            ok = number(o.runs);
        else if (!std::strcmp(a, "--seed"))
            ok = number(o.seed);
        else if (!std::strcmp(a, "--ship"))
            ok = number(o.ship);
        else if (!std::strcmp(a, "--cap"))
            ok = number(o.cap);
        else if (!std::strcmp(a, "--finger"))
            ok = number(o.finger);
        else if (!std::strcmp(a, "--horizon"))
            ok = number(o.horizon);
        else if (!std::strcmp(a, "--boss"))
            ok = number(o.boss);
        else if (!std::strcmp(a, "--miniboss"))
            ok = number(o.miniBoss);
        else if (!std::strcmp(a, "--idle"))
            o.idle = true;
        else if (!std::strcmp(a, "--trace"))
            o.trace = true;
        else if (!std::strcmp(a, "--sources"))
            o.sources = true;
        else if (!std::strcmp(a, "--keep-alive"))
            o.keepAlive = true;
        else if (!std::strcmp(a, "--no-fights"))
            o.noFights = true;
        else
            ok = false;
        if (!ok) return false;
    }
    return o.runs > 0 && o.ship >= 1 && o.ship <= 5 && o.cap > 0 && o.boss <= 5 && o.miniBoss <= 3;
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    if (!ReadOptions(argc, argv, opt)) {
        std::fprintf(stderr,
                     "usage: fight_pacing_bench [--runs N] [--seed S] [--ship 1-5] [--cap SECONDS] "
                     "[--finger SPEED] [--horizon SECONDS] [--idle] [--boss 0-5] [--miniboss 0-3] "
                     "[--trace] [--sources] [--keep-alive] [--no-fights]\n");
        return 2;
    }
    headless::ResetPlatformValues();
    RegisterScenes();
    headless::Loop loop;  // one world for every run: the platform's cached handles stay valid
    std::printf(
        "seed  lived_s  boss_at  first_boss   beaten  dmg/min between mini boss   enemies on "
        "screen by minute      floor\n");
    RunResult sum;
    int beaten = 0, metBoss = 0;
    std::array<int, kMinutes> minutesSeen{};
    for (int i = 0; i < opt.runs; ++i) {
        const unsigned seed = opt.seed + static_cast<unsigned>(i);
        RunResult r = Fly(loop, seed, opt);
        std::printf("%4u  %7.1f  %7.1f  %-11s  %-6s  %15.0f %4.0f %4.0f  ", seed, r.seconds,
                    r.firstBossAt, r.firstBoss.empty() ? "-" : r.firstBoss.c_str(),
                    r.firstBossBeaten ? "yes" : "no",
                    PerMinute(r.damage[kBetween], r.time[kBetween]),
                    PerMinute(r.damage[kMiniBoss], r.time[kMiniBoss]),
                    PerMinute(r.damage[kBoss], r.time[kBoss]));
        for (size_t m = 0; m < kMinutes; ++m) {
            if (r.enemySamples[m] > 0) {
                std::printf(" %5.1f", r.enemySum[m] / r.enemySamples[m]);
                sum.enemySum[m] += r.enemySum[m] / r.enemySamples[m];
                ++minutesSeen[m];
            } else {
                std::printf("     -");
            }
        }
        std::printf("  %5d\n", r.floorBetween);
        std::fflush(stdout);
        sum.seconds += r.seconds;
        for (size_t p = 0; p < kPhases; ++p) {
            sum.damage[p] += r.damage[p];
            sum.time[p] += r.time[p];
        }
        for (const auto& [name, hp] : r.damageBy) sum.damageBy[name] += hp;
        beaten += r.firstBossBeaten;
        metBoss += !r.firstBoss.empty();
        if (i == 0 || r.floorBetween < sum.floorBetween) sum.floorBetween = r.floorBetween;
    }
    std::printf("all   %7.1f  met %d/%d   beaten %d/%d     %15.0f %4.0f %4.0f  ",
                sum.seconds / opt.runs, metBoss, opt.runs, beaten, opt.runs,
                PerMinute(sum.damage[kBetween], sum.time[kBetween]),
                PerMinute(sum.damage[kMiniBoss], sum.time[kMiniBoss]),
                PerMinute(sum.damage[kBoss], sum.time[kBoss]));
    for (size_t m = 0; m < kMinutes; ++m) {
        if (minutesSeen[m] > 0)
            std::printf(" %5.1f", sum.enemySum[m] / minutesSeen[m]);
        else
            std::printf("     -");
    }
    std::printf("  %5d\n", sum.floorBetween);
    if (opt.sources) {
        std::printf("damage by the nearest threat (per run):");
        for (const auto& [name, hp] : sum.damageBy)
            std::printf(" %s %.0f", name.c_str(), hp / opt.runs);
        std::printf("\n");
    }
    loop.world().UnloadScene();
    return 0;
}
