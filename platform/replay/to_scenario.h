// A recording as a scenario file (docs/scenarios.md): the store, the screen, the seed and the
// program's clock the run began with, the scene loaded, then every frame with its recorded
// time and touch and what happened between frames, ending in `expect` lines of where the run
// ended and its state hash. The runner plays it exactly as the replay does, so a player's
// recording becomes a test of the game in one step.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace replay {

// What the game tells the conversion, as it starts.
struct ScenarioHooks {
    // What the last lines of a converted run expect ("GameManager.score"): each is read where
    // the replay ended, and left out when it names nothing there (a field of a scene gone).
    static inline std::vector<std::string> endPaths;
    // Class-wide fields never written into a scenario, by the start of their path
    // ("LeaderboardDatabase."): the online board's address and codes decide nothing in a run,
    // and a scenario is a file to be passed around.
    static inline std::vector<std::string> leftOut;
};

struct Conversion {
    std::string scenario;  // the file's text
    uint32_t frames = 0;
    // The replay behind the expectations matched every state hash of the recording; when not,
    // the scenario is still written (it then fails where the game goes another way).
    bool matched = false;
    std::string why;  // BadFile: what is wrong with the file; else what the scenario lacks
};

// Converts a whole recording; `source` names it in the file's header comment. False, with
// `why`, for a file that cannot be played (as ReplayHeadless refuses it). Plays the run
// headless to learn where it ends, so, like ReplayHeadless, it needs the program's single
// world slot free; it reads the components' class-wide fields as a fresh program has them
// (ResetSharedFields), and leaves them there.
bool ToScenario(std::span<const uint8_t> file, std::string_view source, Conversion* out);

}  // namespace replay
