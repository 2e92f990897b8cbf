// The game executable. Options are parsed here; the rest lives in the platform and the game.
//   spaceshooter [--fullscreen | --windowed] [--prefs PATH] [--scene NAME]
//                [--screenshot FILE --after SECONDS] [--frames-report] [--online URL]
//                [--window-height PIXELS] [--no-vsync] [--verbose] [--record FILE]
//   spaceshooter --write-icon FILE [--icon-size PIXELS]
//   spaceshooter --scenario FILE [--window [--window-height PIXELS]] [--prefs PATH] [--verbose]
//                [--online-settings FILE] [--record FILE]
//   spaceshooter --replay FILE [--to-scenario OUT | --window [--window-height PIXELS]
//                [--speed 1|2|4]]
//   spaceshooter --print-settings-path
//   spaceshooter --help | -h | --version
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "recordings.h"
#include "watch_file.h"

#include "platform/ads/house_ads.h"
#include "platform/backend/headless/headless_loop.h"
#include "platform/backend/sdl/display_check.h"
#include "platform/backend/sdl/sdl_app.h"
#include "platform/backend/stop_signals.h"
#include "platform/device/device.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/world.h"
#include "platform/net/curl_http.h"
#include "platform/prefs/settings_file.h"
#include "platform/prefs/store_file.h"
#include "platform/prefs/store_path.h"
#include "platform/runs/scenario_runs.h"
#include "platform/scenario/scenario.h"
#include "platform/social/server_social.h"
#include "scenes/scenes.h"
#include "scenes/showcase/showcase_scene.h"
#include "services/leaderboard_database.h"
#include "services/online_settings_file.h"

#ifndef SPACESHOOTER_VERSION
// A build may define this itself. It must be a quoted string literal, because --version joins it
// to the program name by placing the two literals side by side.
#define SPACESHOOTER_VERSION "0.1.0"
#endif

namespace {

// Returned for a command line that Parse refuses, and also for an unknown scene, a refused --prefs
// file or a screenshot path that cannot be written.
constexpr int kUsageError = 2;
// The same value main returns when the scenario window fails to open, so a script cannot tell the
// two apart by the code.
constexpr int kNoDisplay = 1;

// The renderer's own test scene: not in the game's build list, made on request.
constexpr const char* kShowcaseScene = "RenderShowcase";

// HelpText puts the scene names in place of the {scenes} mark. Keep the mark in this text: without
// it find gives npos and replace throws std::out_of_range.
constexpr const char* kHelp = R"(usage: spaceshooter [OPTIONS]

Plays the game in a window, or runs a scenario headless.

Window:
  --fullscreen          start in full screen
  --windowed            start in a window (the default)
  --scene NAME          start in this scene: {scenes}
  --screenshot FILE     save a screenshot (PNG) and quit ...
  --after SECONDS       ... this many seconds after the start (default 0)
  --frames-report       print frame-time figures when the game ends
  --window-height N     open the window N pixels high (default: fit the desktop)
  --no-vsync            do not wait for the display; pace frames by the game's target
                        frame rate instead
  --write-icon FILE     draw the application icon into a PNG file and exit
  --icon-size N         the icon's size in pixels (default 256)
  --online URL          address of the online-services server for this run, in place
                        of the one in the settings file (its codes still apply; also
                        the environment variable SPACESHOOTER_ONLINE=URL)
  --print-settings-path write the settings file if there is none yet, print where it
                        is, and exit

Scenario:
  --scenario FILE       run the scenario file headless; exit 0 when every line held,
                        1 at the first failed expectation, 2 at a line that cannot be read,
                        128 + the signal when SIGINT or SIGTERM stops it
  --window              with --scenario: run it through the game's window and its frame,
                        every frame drawn (same frame times and exit codes)
  --online-settings FILE  with --scenario: talk to the real online services that this
                        settings file names (real HTTP and social login; frames then take
                        their real time) instead of the scripted ones

Recordings:
  --record FILE         also write the session's latest run to FILE (in the window and
                        with --scenario); each run recorded replaces the one before
  --replay FILE         play a recording again headless, as fast as it can; prints
                        "replay: N frames, score S, stars T, hashes M of M" and exits 0
                        when every state check matched, 3 when one did not, 2 for a file
                        that cannot be played
  --to-scenario OUT     with --replay: write the run as a scenario file OUT instead (its
                        frames, touches and events, then expectations of where it ended),
                        which --scenario OUT plays exactly as the replay does
  --window              with --replay: play it in the window's replay view instead, each
                        frame at its recorded time, with pause, 1x 2x 4x, a progress bar
                        and EXIT (or Escape); the same exit codes
  --speed N             with --replay FILE --window: start at 1x, 2x or 4x (default 1)

Both:
  --prefs PATH          the preferences store file (default: the user's data folder;
                        with --scenario: an empty store in memory)
  --verbose             print the game's log lines on standard error (as does the
                        environment variable SPACESHOOTER_VERBOSE=1)
  --help, -h            show this help and exit
  --version             show the version and exit

Keys in the window:
  arrows, WASD          steer (as does a gamepad's stick)
  Escape, P             pause and resume (a gamepad's Start too)
  F11                   full screen on and off
  F3                    frame time and object counts on and off
)";

// Every scene a window can start in.
std::vector<std::string> SceneNames() {
    // Built anew on every call from the registered scenes, so the help, the check of --scene and
    // its error message agree. The showcase scene is added by hand because it is not registered
    // with the game's scenes.
    std::vector<std::string> names;
    for (const auto& def : engine::World::Scenes()) names.push_back(def.name);
    names.push_back(kShowcaseScene);
    return names;
}

std::string JoinedSceneNames() {
    std::string text;
    // The separator goes in front of every name but the first: with A and B the text grows from
    // "A" to "A, B".
    for (const auto& name : SceneNames()) text += (text.empty() ? "" : ", ") + name;
    return text;
}

std::string HelpText() {
    std::string help = kHelp;
    const std::string mark = "{scenes}";
    help.replace(help.find(mark), mark.size(), JoinedSceneNames());
    return help;
}

struct CommandLine {
    sdl::AppOptions app;
    std::optional<std::string> scenarioFile;
    std::string recordFile;      // --record: the session's latest run goes there
    std::string replayFile;      // --replay: played again, nothing else runs
    std::string toScenarioFile;  // --to-scenario: the replayed run written as a scenario
    int replaySpeed = 0;         // --speed: the replay view's first speed (0: not given)
    bool verbose = false;
    bool scenarioWindow = false;
    bool help = false;
    bool version = false;
    std::string onlineUrl;       // empty: the settings file's
    std::string onlineSettings;  // with --scenario: the real services of this settings file
    bool printSettingsPath = false;
    std::vector<std::string> windowOptions;  // given, for the check against --scenario
    bool afterGiven = false;
    bool iconSizeGiven = false;
};

// The message carries neither program name nor line end; main adds both when it prints it.
struct ParseError {
    std::string message;
};

// An online-services address as --online and SPACESHOOTER_ONLINE take it, without the
// slashes at its end; false when it is not an http:// or https:// address.
bool OnlineAddress(std::string text, std::string& address) {
    if (text.rfind("http://", 0) != 0 && text.rfind("https://", 0) != 0) return false;
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    address = std::move(text);
    return true;
}

std::optional<ParseError> Parse(int argc, char** argv, CommandLine& cl) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::optional<std::string> inlineValue;
        if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = arg.substr(eq + 1);
            arg.resize(eq);
        }
        auto value = [&]() -> std::optional<std::string> {
            if (inlineValue) return inlineValue;
            if (i + 1 < argc) return std::string(argv[++i]);
            return std::nullopt;
        };
        auto flag = [&]() { return !inlineValue; };

        if ((arg == "--help" || arg == "-h") && flag()) {
            cl.help = true;
        } else if (arg == "--version" && flag()) {
            cl.version = true;
        } else if (arg == "--verbose" && flag()) {
            cl.verbose = true;
        } else if (arg == "--print-settings-path" && flag()) {
            cl.printSettingsPath = true;
        } else if (arg == "--window" && flag()) {
            cl.scenarioWindow = true;
        } else if (arg == "--fullscreen" && flag()) {
            cl.app.fullscreen = true;
            cl.windowOptions.push_back(arg);
        } else if (arg == "--windowed" && flag()) {
            cl.app.fullscreen = false;
            cl.windowOptions.push_back(arg);
        } else if (arg == "--frames-report" && flag()) {
            cl.app.framesReport = true;
            cl.windowOptions.push_back(arg);
        } else if (arg == "--no-vsync" && flag()) {
            cl.app.vsync = false;
            cl.windowOptions.push_back(arg);
        } else if (arg == "--speed") {
            auto v = value();
            if (!v || (*v != "1" && *v != "2" && *v != "4"))
                return ParseError{"--speed needs 1, 2 or 4" +
                                  (v ? ", got '" + *v + "'" : std::string())};
            cl.replaySpeed = v->front() - '0';
        } else if (arg == "--write-icon" || arg == "--window-height" || arg == "--icon-size") {
            auto v = value();
            if (!v || v->empty()) return ParseError{"option '" + arg + "' needs a value"};
            cl.windowOptions.push_back(arg);
            if (arg == "--write-icon") {
                cl.app.writeIcon = *v;
                continue;
            }
            char* end = nullptr;
            long n = std::strtol(v->c_str(), &end, 10);
            long lo = arg == "--icon-size" ? 16 : 320, hi = arg == "--icon-size" ? 1024 : 8192;
            if (end != v->c_str() + v->size() || n < lo || n > hi)
                return ParseError{arg + " needs a number of pixels from " + std::to_string(lo) +
                                  " to " + std::to_string(hi) + ", got '" + *v + "'"};
            (arg == "--icon-size" ? cl.app.iconSize : cl.app.windowHeight) = static_cast<int>(n);
            if (arg == "--icon-size") cl.iconSizeGiven = true;
        } else if (arg == "--scenario" || arg == "--prefs" || arg == "--scene" ||
                   arg == "--screenshot" || arg == "--after" || arg == "--online" ||
                   arg == "--online-settings" || arg == "--record" || arg == "--replay" ||
                   arg == "--to-scenario") {
            auto v = value();
            if (!v || v->empty()) return ParseError{"option '" + arg + "' needs a value"};
            if (arg == "--scenario") {
                cl.scenarioFile = *v;
            } else if (arg == "--record") {
                cl.recordFile = *v;
            } else if (arg == "--replay") {
                cl.replayFile = *v;
            } else if (arg == "--to-scenario") {
                cl.toScenarioFile = *v;
            } else if (arg == "--online-settings") {
                cl.onlineSettings = *v;
            } else if (arg == "--prefs") {
                cl.app.prefsPath = *v;
            } else if (arg == "--scene") {
                cl.app.startScene = *v;
                cl.windowOptions.push_back(arg);
            } else if (arg == "--screenshot") {
                cl.app.screenshotFile = *v;
                cl.windowOptions.push_back(arg);
            } else if (arg == "--online") {
                if (!OnlineAddress(*v, cl.onlineUrl))
                    return ParseError{"--online needs an http:// or https:// address"};
                cl.windowOptions.push_back(arg);
            } else {  // --after
                char* end = nullptr;
                double s = std::strtod(v->c_str(), &end);
                if (end != v->c_str() + v->size() || !(s >= 0) || s > 1e6)
                    return ParseError{"--after needs a number of seconds, got '" + *v + "'"};
                cl.app.screenshotAfter = static_cast<float>(s);
                cl.afterGiven = true;
                cl.windowOptions.push_back(arg);
            }
        } else {
            return ParseError{"unknown option '" + std::string(argv[i]) + "'"};
        }
    }
    if (cl.scenarioFile) {
        // A scenario shown in a window takes the window's size and nothing else of it.
        for (auto& o : cl.windowOptions)
            if (!(cl.scenarioWindow && o == "--window-height"))
                return ParseError{"'" + o + "' is an option of the game's window; --scenario " +
                                  (cl.scenarioWindow ? "--window takes only --window-height"
                                                     : "runs without one")};
    }
    if (!cl.toScenarioFile.empty() && cl.replayFile.empty())
        return ParseError{"--to-scenario goes with --replay"};
    if (!cl.replayFile.empty()) {
        // In the window it takes the window's size and its first speed, and nothing else.
        bool others = cl.scenarioFile || !cl.recordFile.empty() || !cl.app.prefsPath.empty();
        for (auto& o : cl.windowOptions)
            if (!(cl.scenarioWindow && o == "--window-height")) others = true;
        if (others)
            return ParseError{cl.scenarioWindow
                                  ? "--replay FILE --window takes only --window-height and "
                                    "--speed: it plays the recording alone"
                                  : "--replay takes no other options: it plays the recording "
                                    "alone"};
        if (cl.replaySpeed && !cl.scenarioWindow)
            return ParseError{"--speed goes with --replay FILE --window"};
        if (cl.scenarioWindow && !cl.toScenarioFile.empty())
            return ParseError{"--to-scenario writes a file: it goes without --window"};
        return std::nullopt;
    }
    if (cl.replaySpeed) return ParseError{"--speed goes with --replay FILE --window"};
    if (cl.scenarioWindow && !cl.scenarioFile) return ParseError{"--window goes with --scenario"};
    if (cl.afterGiven && cl.app.screenshotFile.empty())
        return ParseError{"--after goes with --screenshot"};
    if (cl.iconSizeGiven && cl.app.writeIcon.empty())
        return ParseError{"--icon-size goes with --write-icon"};
    if (!cl.onlineSettings.empty() && !cl.scenarioFile)
        return ParseError{"--online-settings goes with --scenario"};
    return std::nullopt;
}

// The online settings of this program run, loaded once; what went wrong is said on stderr.
void LoadOnlineSettingsOrSay(const std::filesystem::path& file) {
    std::vector<std::string> notes;
    LoadOnlineSettings(file, &notes);
    // The notes do not stop the program. They go to stderr, which leaves stdout to the path alone
    // under --print-settings-path.
    for (const std::string& note : notes) std::fprintf(stderr, "spaceshooter: %s\n", note.c_str());
}

// Our own social network on the board's server; its device secret and the display name that
// logged in last are kept in `folder` (never in the preferences store).
social::ServerSocialOptions SocialOptions(const std::filesystem::path& folder,
                                          const std::string& boardAddress) {
    social::ServerSocialOptions options;
    // The social address is derived from the board's, so the caller must have settled the board
    // address, including any --online override, before calling this.
    options.baseUrl = SocialServiceAddress(boardAddress);
    options.secretFile = folder / "device_secret";
    options.nameFile = folder / "social_name";
    return options;
}

// A scenario against the real online services named in a settings file.
int RunScenarioOnline(const CommandLine& cl, scenario::Options options) {
    const std::filesystem::path settings = cl.onlineSettings;
    // Must come before webURL is read for the social options below, so that the address reflects
    // this settings file.
    LoadOnlineSettingsOrSay(settings);
    net::CurlHttp http;
    social::ServerSocial socialNetwork(
        SocialOptions(settings.parent_path(), LeaderboardDatabase::webURL));
    options.http = &http;
    options.social = &socialNetwork;
    return scenario::RunFile(*cl.scenarioFile, options);
}

// Checks that need the file system or the scene list, made before any window opens.
std::optional<ParseError> CheckStartScene(const std::string& scene) {
    if (scene.empty()) return std::nullopt;
    for (const auto& name : SceneNames())
        if (name == scene) return std::nullopt;
    return ParseError{"there is no scene named '" + scene + "'; the scenes are " +
                      JoinedSceneNames()};
}

// Opens the file for writing (without emptying it) and removes it again if it was made here.
std::optional<ParseError> CheckWritable(const std::string& file) {
    // O_EXCL makes the open fail if the file exists, so success proves that this call created it
    // and may remove it again.
    int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    const bool created = fd >= 0;
    // An existing file is opened without O_CREAT or O_TRUNC, so its contents stay. If this fails
    // too, errno holds the reason of this second try for the message.
    if (!created && errno == EEXIST) fd = open(file.c_str(), O_WRONLY);
    if (fd < 0)
        return ParseError{"cannot write the screenshot '" + file + "': " + std::strerror(errno)};
    close(fd);
    if (created) unlink(file.c_str());
    return std::nullopt;
}

// A store file the player names must be the game's store, a damaged one, or a new file: the
// game never writes into, nor moves aside, anything else.
std::optional<ParseError> CheckPrefsFile(const std::string& path) {
    // Empty means that no --prefs was given, so there is nothing to inspect.
    if (path.empty()) return std::nullopt;
    const prefs::StoreFileCheck check = prefs::InspectStoreFile(path);
    if (prefs::MayOpenAsStore(check.kind)) return std::nullopt;
    return ParseError{"--prefs '" + path + "' is not the game's store (" + check.why +
                      "); name the game's store file, or a new file to create"};
}

// Without a display SDL would draw off screen, where nobody sees the game: say so instead.
bool DisplayReachable(const char* otherwise) {
    const sdl::DisplayCheck display = sdl::CheckDisplay();
    if (display.available) return true;
    std::fprintf(stderr, "spaceshooter: no display to open the window on: %s; %s, or %s\n",
                 display.why.c_str(), display.fix.c_str(), otherwise);
    return false;
}

int RunGame(const CommandLine& cl) {
    // The game's log lines (the board's answers, the login's user id and permissions) are
    // kept for the scenarios either way; the terminal shows them only when asked.
    if (cl.verbose)
        engine::Debug::sink = [](std::string_view line) {
            std::fwrite(line.data(), 1, line.size(), stderr);
            std::fputc('\n', stderr);
        };
    // The real services of the desktop game.
    net::CurlHttp http;
    net::SetCurrent(&http);
    ads::HouseAds adverts;
    ads::SetCurrent(&adverts);
    LoadOnlineSettingsOrSay(prefs::DefaultSettingsPath());
    if (!cl.onlineUrl.empty()) LeaderboardDatabase::webURL = cl.onlineUrl + "/lb/";
    social::ServerSocial socialNetwork(
        SocialOptions(prefs::DefaultStorePath().parent_path(), LeaderboardDatabase::webURL));
    social::SetCurrent(&socialNetwork);
    device::DesktopSystem system;
    device::SetSystem(&system);

    engine::Random::SeedEachRun(true);
    // The renderer's own test scene exists only when asked for by name.
    if (cl.app.startScene == "RenderShowcase") showcase::RegisterShowcaseScene();
    int code = sdl::RunWindowed(cl.app);

    device::SetSystem(nullptr);
    social::SetCurrent(nullptr);
    ads::SetCurrent(nullptr);
    net::SetCurrent(nullptr);
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    RegisterScenes();

    CommandLine cl;
    if (auto error = Parse(argc, argv, cl)) {
        std::fprintf(stderr, "spaceshooter: %s (try --help)\n", error->message.c_str());
        return kUsageError;
    }
    if (cl.help) {
        std::fputs(HelpText().c_str(), stdout);
        return 0;
    }
    if (cl.version) {
        std::puts("spaceshooter " SPACESHOOTER_VERSION);
        return 0;
    }
    if (!cl.app.writeIcon.empty()) return sdl::RunWindowed(cl.app);  // no window, no services
    if (!cl.replayFile.empty()) {
        if (!cl.toScenarioFile.empty()) return ReplayToScenario(cl.replayFile, cl.toScenarioFile);
        return cl.scenarioWindow ? WatchFile(cl.replayFile, cl.app, std::max(1, cl.replaySpeed))
                                 : ReplayFile(cl.replayFile);
    }
    // The board scripts/online-server started for this run, unless --online names one.
    if (const char* online = std::getenv("SPACESHOOTER_ONLINE");
        online && *online && cl.onlineUrl.empty() && !cl.scenarioFile &&
        !OnlineAddress(online, cl.onlineUrl)) {
        std::fprintf(stderr,
                     "spaceshooter: SPACESHOOTER_ONLINE needs an http:// or https:// "
                     "address, got '%s'\n",
                     online);
        return kUsageError;
    }
    if (const char* verbose = std::getenv("SPACESHOOTER_VERBOSE");
        verbose && std::string_view(verbose) == "1")
        cl.verbose = true;
    for (auto check : {CheckStartScene(cl.app.startScene), CheckPrefsFile(cl.app.prefsPath)}) {
        if (!check) continue;
        std::fprintf(stderr, "spaceshooter: %s\n", check->message.c_str());
        return kUsageError;
    }
    // The demo bot flies runs: with it the game starts in a run unless a scene is named.
    if (const char* bot = std::getenv("SPACESHOOTER_AUTOPILOT");
        bot && std::string_view(bot) == "1" && cl.app.startScene.empty() && !cl.scenarioFile)
        cl.app.startScene = "SampleScene";
    if (cl.printSettingsPath) {
        const std::filesystem::path file = prefs::DefaultSettingsPath();
        LoadOnlineSettingsOrSay(file);
        std::puts(file.c_str());
        return 0;
    }
    if (!cl.recordFile.empty())
        if (auto why = RecordRunsTo(cl.recordFile)) {
            std::fprintf(stderr, "spaceshooter: --record: %s\n", why->c_str());
            return kUsageError;
        }
    // From here on the program ends in good order on SIGINT and SIGTERM, banking the run.
    backend::CatchStopSignals();
    if (cl.scenarioFile) {
        scenario::Options options;
        options.prefsPath = cl.app.prefsPath;
        options.verbose = cl.verbose;
        options.stopSignal = backend::StopSignal;
        options.keepRuns = [] { return std::make_shared<runs::ScenarioRuns>(); };
        auto run = [&] {
            return cl.onlineSettings.empty() ? scenario::RunFile(*cl.scenarioFile, options)
                                             : RunScenarioOnline(cl, options);
        };
        if (!cl.scenarioWindow) return run();
        if (!DisplayReachable("run the scenario headless without --window")) return kNoDisplay;
        auto window = sdl::OpenScenarioWindow(cl.app);
        if (!window) return 1;
        options.window = window.get();
        int code = run();
        sdl::CloseScenarioWindow(std::move(window));
        return code;
    }
    if (!cl.app.screenshotFile.empty()) {
        if (auto error = CheckWritable(cl.app.screenshotFile)) {
            std::fprintf(stderr, "spaceshooter: %s\n", error->message.c_str());
            return kUsageError;
        }
    }
    if (!DisplayReachable("run headless with --scenario FILE")) return kNoDisplay;
    return RunGame(cl);
}
