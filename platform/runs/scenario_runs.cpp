/*
 * Ties an in-memory run library to the program-wide hooks for as long as the object lives:
 * finished recordings come in through the recorder's listener, requests to watch end in Watched,
 * and scenario paths read the counts and scores back.
 */
#include "platform/runs/scenario_runs.h"

#include <vector>

#include "platform/recording/recorder.h"
#include "platform/runs/watch_recording.h"
#include "platform/scenario/path.h"

namespace runs {

ScenarioRuns::ScenarioRuns()
    : viewer_(library_, [this](std::vector<uint8_t> recording) { Watched(recording); }) {
    SetCurrent(&library_);
    SetViewer(&viewer_);
    SetRecordingShower([this](std::vector<uint8_t> recording) { Watched(recording); });
    listener_ = replay::Recorder::Listen(
        [](std::span<const uint8_t> recording) { KeepFinishedRun(recording); });
    scenario::runsValue = [this](std::string_view name) -> std::optional<int> {
        if (name == "kept") return kept();
        if (name == "best") return bestScore();
        if (name == "watched") return watched_;
        if (name == "watchedScore") return watchedScore_;
        return std::nullopt;
    };
    scenario::runsText = [this](std::string_view name) -> std::optional<std::string> {
        // Any other name gives nothing, so the path lookup goes on to runsValue; with no readable
        // last run the text is empty.
        if (name != "lastTicket") return std::nullopt;
        replay::Summary summary;
        return library_.LastRun(nullptr, &summary) ? summary.ticket : std::string();
    };
}

// The hooks hold `this` or pointers to members, so they are cleared here, while the members still
// exist.
ScenarioRuns::~ScenarioRuns() {
    scenario::runsValue = nullptr;
    scenario::runsText = nullptr;
    replay::Recorder::StopListening(listener_);
    SetViewer(nullptr);
    SetRecordingShower(nullptr);
    SetCurrent(nullptr);
}

void ScenarioRuns::Watched(const std::vector<uint8_t>& recording) {
    replay::Summary summary;
    ++watched_;
    // An unreadable recording still counts as watched, with a score of -1.
    watchedScore_ = replay::ReadSummary(recording, &summary, nullptr) ? summary.score : -1;
}

int ScenarioRuns::kept() const {
    return static_cast<int>(library_.LastRunNames().size());
}

int ScenarioRuns::bestScore() {
    replay::Summary summary;
    return library_.BestRun(nullptr, &summary) ? summary.score : -1;
}

}  // namespace runs
