// Watching a run the game does not keep, such as a pilot's run downloaded from the online
// board: the program's window shows it in the same replay view as a kept run, once the frame
// that asked is over. Where nothing can show a replay (the browser, headless) none is set.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace runs {

using ShowRecording = std::function<void(std::vector<uint8_t> recording)>;

// Null: none.
void SetRecordingShower(ShowRecording show);
bool CanShowRecordings();
// Hands the recording to the shower; false when there is none.
bool ShowRecordingOf(std::vector<uint8_t> recording);

}  // namespace runs
