// Whether a real display (X11, Wayland, the console's KMS) can be reached, checked before the
// game opens its window: without one SDL falls back to drawing off screen, and the game would
// run where nobody can see it. Runs without a display use --scenario.
#pragma once

#include <string>

namespace sdl {

struct DisplayCheck {
    bool available = false;
    // When not available: which display could not be opened and why, as far as can be told
    // (or that none is named), and what the player can do about it.
    std::string why;
    std::string fix;
};

// An SDL_VIDEODRIVER the player set is taken as asked (even "offscreen").
DisplayCheck CheckDisplay();

}  // namespace sdl
