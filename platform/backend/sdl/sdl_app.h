// The desktop front end: a window, the renderer of the draw list, input and sound.
#pragma once

#include <string>

namespace sdl {

struct AppOptions {
    bool fullscreen = false;
    int windowHeight = 0;          // 0: fit the desktop
    std::string prefsPath;         // empty: the user's data folder
    std::string screenshotFile;    // --screenshot FILE
    float screenshotAfter = 0;     // --after SECONDS
    bool framesReport = false;     // --frames-report
    std::string startScene;        // empty: the main menu when it exists, else the gameplay scene
};

// Runs the game in a window until it is closed; returns the process exit code.
int RunWindowed(const AppOptions& options);

}  // namespace sdl
