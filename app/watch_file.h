// --replay FILE --window: a recording in the desktop window's replay view.
#pragma once

#include <string>

#include "platform/backend/sdl/sdl_app.h"

// Plays the recording in the window's replay view at `speed` (1, 2 or 4) until its way out.
// Exit 0, 3 when it no longer matched its recording, 2 for a file that cannot be played (said
// before any window opens), 1 without a display.
int WatchFile(const std::string& file, const sdl::AppOptions& window, int speed);
