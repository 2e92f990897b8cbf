/*
 * Loads a recording, checks that it can be summarised and that a display exists, then hands its
 * bytes to the replay window, whose result is returned. Each check returns early with its own
 * code, so the window call is reached only when all of them have passed.
 */
#include "watch_file.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend/sdl/display_check.h"
#include "platform/replay/replay.h"
#include "recordings.h"

namespace {
constexpr int kNoDisplay = 1;
constexpr int kBadFile = 2;
}  // namespace

int WatchFile(const std::string& file, const sdl::AppOptions& window, int speed) {
    std::vector<uint8_t> bytes;
    if (!ReadRecordingFile(file, bytes)) return kBadFile;
    // A file that is no recording is said before any window opens.
    replay::Summary summary;
    std::string why;
    if (!replay::ReadSummary(bytes, &summary, &why)) {
        std::fprintf(stderr, "spaceshooter: cannot replay '%s': %s\n", file.c_str(), why.c_str());
        return kBadFile;
    }
    const sdl::DisplayCheck display = sdl::CheckDisplay();
    if (!display.available) {
        std::fprintf(stderr,
                     "spaceshooter: no display to open the window on: %s; %s, or replay it "
                     "headless without --window\n",
                     display.why.c_str(), display.fix.c_str());
        return kNoDisplay;
    }
    // The bytes are moved out, so nothing may read them after this call.
    return sdl::RunReplayWindow(window, std::move(bytes), speed);
}
