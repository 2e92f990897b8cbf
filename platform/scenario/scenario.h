// The headless scenario runner: runs a scenario file line by line against the game and
// returns 0 when every line held, 1 at the first `expect` that fails ("FILE:LINE: expected
// ... got ..."), 2 at a line it cannot read or a path it cannot resolve ("FILE:LINE: why").
// However it ends, the game is then told that the program ends, as a closed window tells it.
// The file format (every command, path and property) is documented in docs/scenarios.md.
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

namespace headless {
class Window;
}
namespace net {
class Http;
}
namespace social {
class Service;
}

namespace scenario {

struct Options {
    std::string prefsPath;        // empty: a store in memory
    bool verbose = false;         // pass the game's log lines to `err` as they are written
    std::ostream* out = nullptr;  // `print` output; null: standard output
    std::ostream* err = nullptr;  // failures and log lines; null: standard error
    // Shows every frame in this window, run through its own frame step (--window); null:
    // headless.
    headless::Window* window = nullptr;
    // The real online services in place of the scripted ones (--online-settings): the HTTP
    // transport and the social network. Frames then also take their real time, so that
    // answers arrive while a scenario waits. Null: scripted, as always.
    net::Http* http = nullptr;
    social::Service* social = nullptr;
    // Asked between lines and before every frame: a signal number when the program has been
    // asked to end (SIGINT, SIGTERM), 0 to go on. The scenario then stops where it is and
    // ends as the game does (the run's rewards are banked). Empty: never asked.
    std::function<int()> stopSignal;
    // `runs keep`: makes what keeps the scenario's runs for as long as it lives (the program's
    // run library, runs/scenario_runs.h). Empty: the line says this program keeps none.
    std::function<std::shared_ptr<void>()> keepRuns;
};

constexpr int kPassed = 0;
constexpr int kExpectFailed = 1;
constexpr int kBadLine = 2;
// A scenario stopped by a signal S ends with 128 + S (130 for SIGINT, 143 for SIGTERM), as a
// program ended by that signal would: the lines after it did not run, so it did not pass.
constexpr int kStoppedBase = 128;

int RunFile(const std::string& path, const std::string& prefsPath);
int RunFile(const std::string& path, const Options& options);
// RunFile prints one summary line to `out` when the scenario passed. Runs scenario text;
// `name` stands for the file name in messages.
int RunText(const std::string& text, const std::string& name, const Options& options = {});

}  // namespace scenario
