/*
 * Holds the one function that shows a recording and passes recordings on to it; an empty function
 * means none.
 */
#include "platform/runs/watch_recording.h"

#include <utility>

namespace runs {

namespace {
ShowRecording& Installed() {
    // Made on first use, so it exists whenever a caller asks.
    static ShowRecording show;
    return show;
}
}  // namespace

void SetRecordingShower(ShowRecording show) {
    Installed() = std::move(show);
}

bool CanShowRecordings() {
    return static_cast<bool>(Installed());
}

bool ShowRecordingOf(std::vector<uint8_t> recording) {
    if (!Installed()) return false;
    Installed()(std::move(recording));
    return true;
}

}  // namespace runs
