// The desktop front end: a window, the renderer of the draw list, input and sound.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class World;
}
namespace headless {
class Window;
}

namespace sdl {

struct AppOptions {
    bool fullscreen = false;
    int windowHeight = 0;        // 0: fit the desktop
    std::string prefsPath;       // empty: the user's data folder
    std::string screenshotFile;  // --screenshot FILE
    float screenshotAfter = 0;   // --after SECONDS
    bool framesReport = false;   // --frames-report
    std::string startScene;      // empty: the main menu when it exists, else the gameplay scene
    bool vsync = true;           // false (--no-vsync): paced by Application.targetFrameRate
    std::string writeIcon;       // --write-icon FILE: write the application icon and exit
    int iconSize = 256;          // --icon-size N
    // Called before every frame of the world (demos and measurements drive the game here).
    std::function<void(engine::World&)> beforeFrame;
};

// Runs the game in a window until it is closed; returns the process exit code.
int RunWindowed(const AppOptions& options);

// Plays a recording in the window's replay view (`--replay FILE --window [--speed N]`) until
// its way out, Escape or the window's close; the player's store and services are never used.
// Returns the process exit code: 0, 3 when the replay no longer matched its recording (as
// headless), 2 when the recording cannot be played.
int RunReplayWindow(const AppOptions& options, std::vector<uint8_t> recording, int speed);

// A window that shows a scenario's frames (`--scenario FILE --window`): attached to the
// scenario's loop, each frame runs through the same window step as the game's own loop, with
// the scenario's frame times, every frame drawn; the window's input is not used. Null (and a
// message on stderr) when no window can be opened. Close it with CloseScenarioWindow.
std::unique_ptr<headless::Window> OpenScenarioWindow(const AppOptions& options);
void CloseScenarioWindow(std::unique_ptr<headless::Window> window);

// Draws the application icon (the shape "AppIcon" when the game has one) as a PNG file of
// size x size pixels, without a window. False when the file cannot be written.
bool WriteIcon(const std::string& file, int size);

}  // namespace sdl
