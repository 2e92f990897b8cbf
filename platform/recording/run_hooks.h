// What recordings need of the game, registered by the game as it starts (the platform knows
// nothing of its classes): which scene is a run, how the menu starts one, and the run's
// figures for a recording's end block.
#pragma once

#include <string_view>

namespace engine {
class World;
}

namespace replay {

struct RunFigures {
    int score = 0, stars = 0, gems = 0;
    int ship = 0;  // the ship flown (0-4)
};

struct RunHooks {
    // The scene a run is played in.
    static inline bool (*isRunScene)(std::string_view scene) = nullptr;
    // Starts a run at once, outside a frame, as the menu starts one.
    static inline bool (*startRun)(engine::World& world) = nullptr;
    // The run's figures as they stand.
    static inline RunFigures (*figures)() = nullptr;

    // A recorded run's scene is about to be built: the board's ticket, if the game keeps one,
    // goes to this run (Recorder::SetTicket, Random::SeedNextRun). Null: every run is offline.
    static inline void (*runBeginning)() = nullptr;

    static bool registered() { return isRunScene && startRun && figures; }
};

}  // namespace replay
