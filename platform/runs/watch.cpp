#include "platform/runs/watch.h"

#include <utility>

namespace runs {

namespace {
Watcher& Installed() {
    static Watcher watcher;
    return watcher;
}
}  // namespace

void SetWatcher(Watcher watcher) {
    Installed() = std::move(watcher);
}

bool CanWatch() {
    return static_cast<bool>(Installed());
}

bool Watch(std::vector<uint8_t> recording) {
    if (!Installed()) return false;
    Installed()(std::move(recording));
    return true;
}

}  // namespace runs
