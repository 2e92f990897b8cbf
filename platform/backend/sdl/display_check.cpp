/*
 * Finds out whether a window could be shown by starting SDL's video drivers and shutting them down
 * again. A driver named in the environment is the only one tried; otherwise the built-in ones are
 * tried in SDL's order until one starts.
 */
#include "platform/backend/sdl/display_check.h"

#include <SDL.h>

#include <cstdlib>
#include <string_view>

namespace sdl {

namespace {

// SDL's stand-ins that draw nowhere.
bool IsInvisible(std::string_view driver) {
    return driver == "offscreen" || driver == "dummy" || driver == "evdev";
}

// Wayland is found through $XDG_RUNTIME_DIR (or an absolute $WAYLAND_DISPLAY); without
// either the library only prints an error.
bool WaylandReachable() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const char* display = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as unset.
    return (runtime && *runtime) || (display && *display == '/');
}

}  // namespace

bool DisplayAvailable(std::string* why) {
    if (const char* asked = std::getenv("SDL_VIDEODRIVER"); asked && *asked) {
        const bool ok = SDL_VideoInit(nullptr) == 0;
        if (ok)
            SDL_VideoQuit();
        else if (why)
            *why = std::string("SDL_VIDEODRIVER=") + asked + ": " + SDL_GetError();
        return ok;
    }
    std::string tried;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* driver = SDL_GetVideoDriver(i);
        if (!driver || IsInvisible(driver)) continue;
        if (std::string_view(driver) == "wayland" && !WaylandReachable()) continue;
        if (SDL_VideoInit(driver) == 0) {
            SDL_VideoQuit();
            return true;
        }
        // Only drivers that failed to start are listed; skipped ones do not appear in the message.
        tried += tried.empty() ? "" : ", ";
        tried += driver;
    }
    if (why) *why = tried.empty() ? "this SDL has no display drivers" : "tried " + tried;
    return false;
}

}  // namespace sdl
