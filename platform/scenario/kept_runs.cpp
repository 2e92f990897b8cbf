#include "platform/scenario/kept_runs.h"

#include <vector>

#include "platform/recording/recorder.h"
#include "platform/runs/watch_recording.h"

namespace scenario {

namespace {
KeptRuns* activeRuns = nullptr;
}

KeptRuns::KeptRuns()
    : viewer_(library_, [this](std::vector<uint8_t> recording) { Watched(recording); }) {
    activeRuns = this;
    runs::SetCurrent(&library_);
    runs::SetViewer(&viewer_);
    runs::SetRecordingShower([this](std::vector<uint8_t> recording) { Watched(recording); });
    listener_ = replay::Recorder::Listen(
        [](std::span<const uint8_t> recording) { runs::KeepFinishedRun(recording); });
}

KeptRuns::~KeptRuns() {
    replay::Recorder::StopListening(listener_);
    runs::SetViewer(nullptr);
    runs::SetRecordingShower(nullptr);
    runs::SetCurrent(nullptr);
    activeRuns = nullptr;
}

void KeptRuns::Watched(const std::vector<uint8_t>& recording) {
    replay::Summary summary;
    ++watched_;
    watchedScore_ = replay::ReadSummary(recording, &summary, nullptr) ? summary.score : -1;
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
