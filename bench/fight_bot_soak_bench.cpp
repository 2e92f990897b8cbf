// The long soak of the fight: the autopilot flies SECONDS of game time on a ship, run after
// run (a new run after each death, as a player pressing RESTART), headless and seeded. It
// prints the runs, frames and objects at the end, and the process's resident memory after
// the first minute and at the end, so a leak or a pile-up of objects shows. Meant for a
// sanitizer build (scripts/soak bot); a benchmark only in name.
//   fight_bot_soak_bench [SHIP] [SECONDS]
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "fight/autopilot.h"
#include "platform/backend/headless/headless_loop.h"
#include "platform/engine/random.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "run/game_manager.h"
#include "scenes/scenes.h"

namespace {

// Resident memory of this process in kilobytes (Linux), 0 when it cannot be read.
long ResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = 0;
    while (status >> key) {
        if (key == "VmRSS:") {
            status >> value;
            return value;
        }
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

void StartRun(headless::Loop& loop, int ship, unsigned seed) {
    GameManager::score = 0;
    GameManager::StarsNow = 0;
    GameManager::GemsNow = 0;
    loop.store().SetInt("SelectedPlayer", ship);
    engine::Random::InitState(seed);
    loop.world().LoadSceneNow("SampleScene");
    Autopilot::engaged = true;
}

}  // namespace

int main(int argc, char** argv) {
    const int ship = argc > 1 ? std::atoi(argv[1]) : 1;
    const double seconds = argc > 2 ? std::atof(argv[2]) : 3600;
    if (ship < 1 || ship > 5 || !(seconds > 0)) {
        std::fprintf(stderr, "usage: fight_bot_soak_bench [SHIP 1-5] [SECONDS]\n");
        return 2;
    }
    headless::ResetPlatformValues();
    RegisterScenes();
    headless::Loop loop;
    unsigned seed = 7000;
    StartRun(loop, ship, seed);
    int runs = 1;
    long frames = 0;
    long afterMinuteKb = 0;
    double flown = 0;
    while (flown < seconds) {
        loop.Frame(1.f / 60.f);
        ++frames;
        // A completed mission pauses behind its banner; the bot closes it and flies on.
        if (engine::Time::timeScale == 0) engine::Time::timeScale = 1;
        flown += engine::Time::deltaTime;
        if (afterMinuteKb == 0 && flown >= 60) afterMinuteKb = ResidentKb();
        if (GameManager::PlayerHealth <= 0 && GameManager::gameover) {
            StartRun(loop, ship, ++seed);
            ++runs;
        }
    }
    const long endKb = ResidentKb();
    size_t objects = 0;
    for (auto* o : loop.world().objects())
        if (o) ++objects;
    std::printf(
        "ship %d: %.0f s of game time, %d runs, %ld frames, %zu objects at the end; resident "
        "memory %ld kB after a minute, %ld kB at the end (%+.1f %%)\n",
        ship, flown, runs, frames, objects, afterMinuteKb, endKb,
        afterMinuteKb > 0 ? 100.0 * static_cast<double>(endKb - afterMinuteKb) /
                                static_cast<double>(afterMinuteKb)
                          : 0.0);
    loop.world().UnloadScene();
    return 0;
}
