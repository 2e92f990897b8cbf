#include "platform/scenario/kept_runs.h"

#include <vector>

#include "platform/runs/watch.h"

namespace scenario {

namespace {
KeptRuns* activeRuns = nullptr;
}

KeptRuns::KeptRuns() {
    activeRuns = this;
    runs::SetCurrent(&library_);
    runs::SetWatcher([this](std::vector<uint8_t> recording) {
        replay::Summary summary;
        ++watched_;
        watchedScore_ = replay::ReadSummary(recording, &summary, nullptr) ? summary.score : -1;
    });
}

KeptRuns::~KeptRuns() {
    runs::SetWatcher(nullptr);
    runs::SetCurrent(nullptr);
    activeRuns = nullptr;
}

KeptRuns* KeptRuns::active() {
    return activeRuns;
}

int KeptRuns::kept() const {
    return static_cast<int>(library_.LastRunNames().size());
}

int KeptRuns::bestScore() {
    replay::Summary summary;
    return library_.BestRun(nullptr, &summary) ? summary.score : -1;
}

}  // namespace scenario
