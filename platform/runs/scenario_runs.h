// A scenario's `runs keep`: it keeps the runs it plays, in memory, as the window keeps them on
// disk, and offers to watch them; a request to watch is counted (a scenario shows no replay
// view). Read back as Runs.kept, Runs.best, Runs.watched and Runs.watchedScore. The program
// hands it to the runner (scenario::Options::keepRuns).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/runs/run_library.h"
#include "platform/runs/shelf.h"

namespace runs {

class ScenarioRuns {
public:
    ScenarioRuns();
    ~ScenarioRuns();
    ScenarioRuns(const ScenarioRuns&) = delete;
    ScenarioRuns& operator=(const ScenarioRuns&) = delete;

    int kept() const;
    int bestScore();  // -1 without a best run
    int watched() const { return watched_; }
    int watchedScore() const { return watchedScore_; }

private:
    // A run was asked to be watched: a kept one, or one from elsewhere (the board's).
    void Watched(const std::vector<uint8_t>& recording);

    MemoryShelf shelf_;
    RunLibrary library_{shelf_};
    LibraryViewer viewer_;
    int listener_ = -1;
    int watched_ = 0, watchedScore_ = -1;
};

}  // namespace runs
