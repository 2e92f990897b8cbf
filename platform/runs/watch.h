// Watching a kept run: the menu asks, the program's window (or page) shows the replay view
// once the frame that asked is over, and comes back to where the player was.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace runs {

using Watcher = std::function<void(std::vector<uint8_t> recording)>;

// The window installs its watcher; none (null) where nothing can show a replay.
void SetWatcher(Watcher watcher);
bool CanWatch();
// Hands the recording to the watcher; false when there is none.
bool Watch(std::vector<uint8_t> recording);

}  // namespace runs
