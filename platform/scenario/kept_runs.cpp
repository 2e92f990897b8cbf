/*
 * Installs a run library, a viewer and a recording shower program-wide while the object lives, and
 * lets scenario paths read its counters through runsValue.
 */
#include "platform/scenario/kept_runs.h"

#include <vector>

#include "platform/recording/recorder.h"
#include "platform/runs/watch_recording.h"
#include "platform/scenario/path.h"

namespace scenario {

KeptRuns::KeptRuns()
    : viewer_(library_, [this](std::vector<uint8_t> recording) { Watched(recording); }) {
    runs::SetCurrent(&library_);
    runs::SetViewer(&viewer_);
    runs::SetRecordingShower([this](std::vector<uint8_t> recording) { Watched(recording); });
    listener_ = replay::Recorder::Listen(
        [](std::span<const uint8_t> recording) { runs::KeepFinishedRun(recording); });
    // An unknown name gives nothing, which the path lookup turns into an error; a known name
    // without a score gives -1.
    runsValue = [this](std::string_view name) -> std::optional<int> {
        if (name == "kept") return kept();
        if (name == "best") return bestScore();
        if (name == "watched") return watched_;
        if (name == "watchedScore") return watchedScore_;
        return std::nullopt;
    };
}

// The installed pointers and closures refer to this object, so they are taken out before its
// members go.
KeptRuns::~KeptRuns() {
    runsValue = nullptr;
    replay::Recorder::StopListening(listener_);
    runs::SetViewer(nullptr);
    runs::SetRecordingShower(nullptr);
    runs::SetCurrent(nullptr);
}

void KeptRuns::Watched(const std::vector<uint8_t>& recording) {
    replay::Summary summary;
    // Counted before the recording is read: after one damaged recording, watched is 1 and
    // watchedScore is -1.
    ++watched_;
    watchedScore_ = replay::ReadSummary(recording, &summary, nullptr) ? summary.score : -1;
}

int KeptRuns::kept() const {
    return static_cast<int>(library_.LastRunNames().size());
}

int KeptRuns::bestScore() {
    replay::Summary summary;
    return library_.BestRun(nullptr, &summary) ? summary.score : -1;
}

}  // namespace scenario
