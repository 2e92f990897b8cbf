// Whether a real display (X11, Wayland, the console's KMS) can be reached, checked before the
// game opens its window: without one SDL falls back to drawing off screen, and the game would
// run where nobody can see it. Runs without a display use --scenario.
#pragma once

#include <string>

namespace sdl {

// True when a display can be used. An SDL_VIDEODRIVER the player set is taken as asked (even
// "offscreen"). False, with what was tried in `why`, when no display answered.
bool DisplayAvailable(std::string* why);

}  // namespace sdl
