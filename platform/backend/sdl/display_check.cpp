/*
 * Finds out whether SDL can open a display by starting video drivers and stopping them again at
 * once, and words the reason when none starts. With SDL_VIDEODRIVER set, that choice alone
 * decides; otherwise SDL's own list is walked in order and the first driver to start ends the
 * search. DISPLAY and WAYLAND_DISPLAY then serve only to word the failure.
 */
#include "platform/backend/sdl/display_check.h"

#include <SDL.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace sdl {

namespace {

// SDL's stand-ins that draw nowhere.
bool IsInvisible(std::string_view driver) {
    return driver == "offscreen" || driver == "dummy" || driver == "evdev";
}

// An unset variable gives a null pointer, which a string_view must not be built from; callers see
// unset and empty alike.
std::string_view Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Wayland is found through $XDG_RUNTIME_DIR (or an absolute $WAYLAND_DISPLAY); without
// either the library only prints an error.
bool WaylandReachable() {
    return !Env("XDG_RUNTIME_DIR").empty() || Env("WAYLAND_DISPLAY").starts_with('/');
}

// Why the X display `name` did not open, as far as can be told without talking X: a local
// display ("[unix]:N[.S]") listens on a socket in /tmp/.X11-unix.
std::string WhyNoX(std::string_view name) {
    const size_t colon = name.rfind(':');
    if (colon == std::string_view::npos) return "it is not a display name of the form HOST:N";
    const std::string_view host = name.substr(0, colon);
    std::string_view number = name.substr(colon + 1);
    // Drops the screen part: "unix:0.1" splits into host "unix" and number "0", so the socket
    // looked for is /tmp/.X11-unix/X0.
    number = number.substr(0, number.find('.'));
    if (number.empty() || !std::isdigit(static_cast<unsigned char>(number[0])))
        return "it is not a display name of the form HOST:N";
    if (!host.empty() && host != "unix")
        return "no X server at " + std::string(host) + " answered, or it refused the game";
    const std::string socket = "/tmp/.X11-unix/X" + std::string(number);
    // With an error code the lookup does not throw; a path that cannot be examined counts as not
    // there.
    std::error_code ec;
    if (!std::filesystem::exists(socket, ec))
        return "no X server runs there: " + socket + " does not exist";
    return "the X server there refused the game (see XAUTHORITY)";
}

}  // namespace

DisplayCheck CheckDisplay() {
    if (const std::string_view asked = Env("SDL_VIDEODRIVER"); !asked.empty()) {
        // Null leaves the choice to SDL, which reads SDL_VIDEODRIVER itself, so the filter on
        // invisible drivers below does not apply.
        if (SDL_VideoInit(nullptr) == 0) {
            SDL_VideoQuit();
            return {true, {}, {}};
        }
        return {false, "SDL_VIDEODRIVER=" + std::string(asked) + ": " + SDL_GetError(),
                "check SDL_VIDEODRIVER"};
    }
    std::string tried;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* driver = SDL_GetVideoDriver(i);
        if (!driver || IsInvisible(driver)) continue;
        if (std::string_view(driver) == "wayland" && !WaylandReachable()) continue;
        if (SDL_VideoInit(driver) == 0) {
            SDL_VideoQuit();
            return {true, {}, {}};
        }
        tried += tried.empty() ? "" : ", ";
        tried += driver;
    }
    const std::string triedNote =
        tried.empty() ? "this SDL has no display drivers" : "tried " + tried;
    const std::string_view x = Env("DISPLAY"), wayland = Env("WAYLAND_DISPLAY");
    // DISPLAY comes first: with both variables set, only the X display is named in the message.
    if (!x.empty())
        return {false,
                "the X display '" + std::string(x) + "' could not be opened (" + WhyNoX(x) + "; " +
                    triedNote + ")",
                "check DISPLAY"};
    if (!wayland.empty())
        return {false,
                "the Wayland display '" + std::string(wayland) + "' could not be opened (" +
                    triedNote + ")",
                "check WAYLAND_DISPLAY"};
    return {false, "DISPLAY is not set (" + triedNote + ")", "set DISPLAY"};
}

}  // namespace sdl
