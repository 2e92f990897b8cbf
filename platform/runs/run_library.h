// The runs the game keeps: the last 20 and the best (by score), as recording files on a shelf
// (the user's data folder on the desktop, IndexedDB in the browser), within 20 MB in all. The
// oldest run leaves first; the best stays. Every file is written whole or not at all, the run
// before the best, so a crash never costs the best run. A file that does not read as a
// recording (damaged on disk, cut short) is passed over with a log line, once.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/replay/replay.h"
#include "platform/runs/shelf.h"
#include "platform/runs/watch.h"

namespace runs {

class RunLibrary {
public:
    struct Limits {
        size_t lastRuns = 20;
        uint64_t mostBytes = 20u << 20;
    };
    static constexpr const char* kBestName = "best.rec";

    explicit RunLibrary(Shelf& shelf) : RunLibrary(shelf, Limits{}) {}
    RunLibrary(Shelf& shelf, Limits limits) : shelf_(shelf), limits_(limits) {}

    // Keeps a finished run: as the newest of the last runs and, when it scores more than the
    // best kept (or no best reads), as the best. False, with why, when the recording does not
    // read or cannot be written.
    bool Keep(std::span<const uint8_t> recording, std::string* why = nullptr);

    // The newest last run that reads, and the best run: false when there is none.
    bool LastRun(std::vector<uint8_t>* recording, replay::Summary* summary = nullptr);
    bool BestRun(std::vector<uint8_t>* recording, replay::Summary* summary = nullptr);
    bool HasLastRun() { return LastRun(nullptr); }
    bool HasBestRun() { return BestRun(nullptr); }

    // The names of the last runs kept, oldest first.
    std::vector<std::string> LastRunNames() const;

private:
    // The summary of a file that reads (read once per size), else nothing (logged once).
    std::optional<replay::Summary> Check(const std::string& name, std::vector<uint8_t>* bytes);
    bool Fetch(const std::string& name, std::vector<uint8_t>* recording, replay::Summary* summary);
    // The best score among the kept files that read, to beat (none when none reads).
    std::optional<int> ScoreToBeat();
    void StayWithinLimits();
    bool Put(const std::string& name, std::span<const uint8_t> bytes, std::string* why);

    struct Checked {
        uint64_t size = 0;
        std::optional<replay::Summary> summary;
    };
    Shelf& shelf_;
    Limits limits_;
    std::map<std::string, Checked> checked_;
};

// The viewer of a library's runs: hands the chosen recording to `show`.
class LibraryViewer final : public Viewer {
public:
    using Show = std::function<void(std::vector<uint8_t> recording)>;
    LibraryViewer(RunLibrary& library, Show show) : library_(library), show_(std::move(show)) {}
    bool Has(KeptRun run) override;
    bool Watch(KeptRun run) override;

private:
    RunLibrary& library_;
    Show show_;
};

// The library of this program run: the desktop and the browser install theirs at start-up;
// none (null) keeps nothing, as headless runs do unless a test installs one.
RunLibrary* Current();
void SetCurrent(RunLibrary* library);

// Hands a finished run's recording to the current library, if there is one; a run that cannot
// be kept is logged, the game goes on.
void KeepFinishedRun(std::span<const uint8_t> recording);

}  // namespace runs
