// Ten seeded headless runs of the gameplay scene flown by the autopilot, to check the fight's
// tuning: how long the bot survives (game time until its first death, capped), what it
// scores, and how many stars, mini-bosses and bosses it gets. Prints one line per run and the
// averages; a benchmark only in name (it lives beside the benchmarks and is built like them).
//   fight_autopilot_bench [RUNS] [SHIP] [CAP_SECONDS]
#include <cstdio>
#include <cstdlib>

#include "fight/autopilot.h"
#include "fight/boss_fight.h"
#include "fight/mini_boss.h"
#include "platform/backend/headless/headless_loop.h"
#include "platform/engine/random.h"
#include "platform/engine/reflect.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "run/game_manager.h"
#include "scenes/scenes.h"

namespace {

struct RunResult {
    double seconds = 0;
    int score = 0, stars = 0, miniBosses = 0, bosses = 0;
};

RunResult Fly(headless::Loop& loop, unsigned seed, int ship, double capSeconds) {
    reflect::ResetSharedFields();  // a fresh run: every shared field as at start-up
    loop.store().Clear();
    loop.store().SetInt("SelectedPlayer", ship);
    engine::Random::InitState(seed);
    loop.world().LoadSceneNow("SampleScene");
    Autopilot::engaged = true;
    const double start = engine::Time::time;
    RunResult r;
    const bool trace = std::getenv("FIGHT_TRACE") != nullptr;
    int lastSecond = -1;
    const long maxFrames = static_cast<long>(capSeconds * 60 * 2);
    for (long frame = 0; engine::Time::time - start < capSeconds && frame < maxFrames; ++frame) {
        loop.Frame(1.f / 60.f);
        if (GameManager::PlayerHealth <= 0) break;
        // A completed mission pauses the run behind its banner; the bot flies on, as if the
        // banner had been closed, so the figures measure the fight.
        if (engine::Time::timeScale == 0) engine::Time::timeScale = 1;
        int second = static_cast<int>(engine::Time::time - start);
        if (trace && second % 5 == 0 && second != lastSecond) {
            lastSecond = second;
            std::printf(
                "  t=%3d objects=%4zu hp=%5.0f score=%4d stars=%3d mini=%d boss=%d fight=%s%s\n",
                second, loop.world().objects().size(), GameManager::PlayerHealth,
                GameManager::score, GameManager::StarsNow, GameManager::minibosseskilled,
                GameManager::bosseskilled, MiniBoss::MinibossIsdead ? "" : "MINI",
                BossFight::bossIsdead ? "" : "BOSS");
        }
    }
    r.seconds = engine::Time::time - start;
    r.score = GameManager::score;
    r.stars = GameManager::StarsNow;
    r.miniBosses = GameManager::minibosseskilled;
    r.bosses = GameManager::bosseskilled;
    Autopilot::engaged = false;
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 10;
    const int ship = argc > 2 ? std::atoi(argv[2]) : 1;
    const double cap = argc > 3 ? std::atof(argv[3]) : 900;
    headless::ResetPlatformValues();
    RegisterScenes();
    headless::Loop loop;  // one world for every run: the platform's cached handles stay valid
    RunResult sum;
    std::printf("seed  survived_s  score  stars  mini_bosses  bosses\n");
    for (int i = 0; i < runs; ++i) {
        RunResult r = Fly(loop, static_cast<unsigned>(1000 + i), ship, cap);
        std::printf("%4d  %10.1f  %5d  %5d  %11d  %6d\n", 1000 + i, r.seconds, r.score, r.stars,
                    r.miniBosses, r.bosses);
        std::fflush(stdout);
        sum.seconds += r.seconds;
        sum.score += r.score;
        sum.stars += r.stars;
        sum.miniBosses += r.miniBosses;
        sum.bosses += r.bosses;
    }
    if (runs > 0)
        std::printf("mean  %10.1f  %5.1f  %5.1f  %11.1f  %6.1f\n", sum.seconds / runs,
                    1.0 * sum.score / runs, 1.0 * sum.stars / runs, 1.0 * sum.miniBosses / runs,
                    1.0 * sum.bosses / runs);
    loop.world().UnloadScene();
    return 0;
}
