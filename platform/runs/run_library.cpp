/*
 * Keeps the last runs under rising numbers and a separate copy of the best one, on a shelf that
 * knows only names and bytes. Keep checks a recording, writes it, replaces the best if beaten,
 * then trims old runs. Reading goes through Check, which remembers in checked_ what each file
 * held, so repeated questions need not unpack it again. The functions at the end serve one library
 * set for the whole program.
 */
#include "platform/runs/run_library.h"

#include <algorithm>
#include <cstdio>

#include "platform/engine/log.h"

namespace runs {

namespace {

constexpr std::string_view kRunPrefix = "run-", kRunSuffix = ".rec";

// "run-00000042.rec": the number of a last run's file, 0 when it is not one.
uint32_t RunNumber(std::string_view name) {
    if (name.size() != kRunPrefix.size() + 8 + kRunSuffix.size() ||
        name.substr(0, kRunPrefix.size()) != kRunPrefix ||
        name.substr(name.size() - kRunSuffix.size()) != kRunSuffix)
        return 0;
    // Eight digits at most, so the sum fits 32 bits. "run-00000000.rec" also gives 0 and is not
    // taken for a run; numbering starts at 1.
    uint32_t n = 0;
    for (char c : name.substr(kRunPrefix.size(), 8)) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + static_cast<uint32_t>(c - '0');
    }
    return n;
}

std::string RunName(uint32_t number) {
    char name[32];
    // Must agree with kRunPrefix, kRunSuffix and the eight digits RunNumber expects, or kept runs
    // would not be found again.
    std::snprintf(name, sizeof name, "run-%08u.rec", number);
    return name;
}

// Not owned: whoever sets it keeps the library alive until it is replaced or cleared.
RunLibrary* current = nullptr;

}  // namespace

std::vector<std::string> RunLibrary::LastRunNames() const {
    std::vector<std::string> names;
    for (std::string& name : shelf_.Names())
        if (RunNumber(name) > 0) names.push_back(std::move(name));
    return names;  // the shelf sorts them, and the numbers have a fixed width
}

// Gives the summary of a kept file, or nothing if it does not read, and fills `bytes` when asked
// for. A remembered answer holds as long as the file's size is unchanged. Failures are remembered
// too, so a damaged file is logged once, not at every question.
std::optional<replay::Summary> RunLibrary::Check(const std::string& name,
                                                 std::vector<uint8_t>* bytes) {
    const uint64_t size = shelf_.Size(name);
    auto it = checked_.find(name);
    const bool known = it != checked_.end() && it->second.size == size;
    if (known && !bytes) return it->second.summary;
    // A file that read well once is not unpacked again to hand it over.
    if (known && it->second.summary)
        return shelf_.Read(name, bytes) ? it->second.summary : std::nullopt;
    std::vector<uint8_t> read;
    std::vector<uint8_t>& file = bytes ? *bytes : read;
    std::string why = "it cannot be read";
    std::optional<replay::Summary> summary;
    if (shelf_.Read(name, &file)) {
        replay::Summary s;
        if (replay::ReadSummary(file, &s, &why)) summary = s;
    }
    // A file that is not there is no damage (an empty one is).
    const bool there = size > 0 || std::ranges::count(shelf_.Names(), name) > 0;
    if (!summary && !known && there) engine::Debug::Log("Kept run " + name + " skipped: " + why);
    checked_[name] = Checked{size, summary};
    return summary;
}

// On false, `recording` may have been changed, so its content means nothing.
bool RunLibrary::Fetch(const std::string& name, std::vector<uint8_t>* recording,
                       replay::Summary* summary) {
    std::optional<replay::Summary> s = Check(name, recording);
    if (!s) return false;
    if (summary) *summary = *s;
    return true;
}

bool RunLibrary::LastRun(std::vector<uint8_t>* recording, replay::Summary* summary) {
    std::vector<std::string> names = LastRunNames();
    // From the newest back, so a damaged newest run gives way to the one before it.
    for (auto it = names.rbegin(); it != names.rend(); ++it)
        if (Fetch(*it, recording, summary)) return true;
    return false;
}

bool RunLibrary::BestRun(std::vector<uint8_t>* recording, replay::Summary* summary) {
    return Fetch(kBestName, recording, summary);
}

std::optional<int> RunLibrary::ScoreToBeat() {
    if (std::optional<replay::Summary> best = Check(kBestName, nullptr)) return best->score;
    // No best that reads (a first run, or a damaged file): the best of the last runs counts.
    std::optional<int> score;
    for (const std::string& name : LastRunNames())
        if (std::optional<replay::Summary> s = Check(name, nullptr))
            score = std::max(score.value_or(s->score), s->score);
    return score;
}

bool RunLibrary::Put(const std::string& name, std::span<const uint8_t> bytes, std::string* why) {
    // Forgotten before the write: a new file of the same size would otherwise pass for the old
    // one, and after a failed write the next Check looks afresh.
    checked_.erase(name);
    return shelf_.Write(name, bytes, why);
}

bool RunLibrary::Keep(std::span<const uint8_t> recording, std::string* why) {
    replay::Summary summary;
    std::string unreadable;
    if (!replay::ReadSummary(recording, &summary, &unreadable)) {
        if (why) *why = "the recording does not read: " + unreadable;
        return false;
    }
    // Asked before the new run is written. With no best on the shelf, the new run would otherwise
    // be counted among the last runs, could not beat itself, and no best would be stored.
    const std::optional<int> toBeat = ScoreToBeat();
    const std::vector<std::string> names = LastRunNames();
    // One past the newest: after "run-00000042.rec" comes 43. Trimming spares the newest, so gaps
    // at the old end do not matter.
    const uint32_t number = names.empty() ? 1 : RunNumber(names.back()) + 1;
    const std::string name = RunName(number);
    // The run first: if the program stops between the two writes, the old best is still whole.
    if (!Put(name, recording, why)) return false;
    // The summary is already at hand, so the next Check need not read the file back.
    checked_[name] = Checked{recording.size(), summary};
    // An equal score leaves the older best in place.
    if (!toBeat || summary.score > *toBeat) {
        if (!Put(kBestName, recording, why)) return false;
        checked_[kBestName] = Checked{recording.size(), summary};
    }
    StayWithinLimits();
    return true;
}

void RunLibrary::StayWithinLimits() {
    std::vector<std::string> names = LastRunNames();
    // The best run counts towards the bytes but is never removed here. With lastRuns at 3 and five
    // runs kept, the two oldest go, and more if the total is still too large.
    uint64_t total = shelf_.Size(kBestName);
    for (const std::string& name : names) total += shelf_.Size(name);
    // Oldest first out; the newest run stays whatever its size.
    size_t first = 0;
    while (names.size() - first > 1 &&
           (names.size() - first > limits_.lastRuns || total > limits_.mostBytes)) {
        // The size has to be taken before the file is gone.
        total -= shelf_.Size(names[first]);
        shelf_.Remove(names[first]);
        checked_.erase(names[first]);
        ++first;
    }
}

bool LibraryViewer::Has(KeptRun run) {
    return run == KeptRun::Best ? library_.HasBestRun() : library_.HasLastRun();
}

// False when no such run reads, and then nothing is shown.
bool LibraryViewer::Watch(KeptRun run) {
    std::vector<uint8_t> recording;
    if (!(run == KeptRun::Best ? library_.BestRun(&recording) : library_.LastRun(&recording)))
        return false;
    show_(std::move(recording));
    return true;
}

RunLibrary* Current() {
    return current;
}

void SetCurrent(RunLibrary* library) {
    current = library;
}

// Without a current library the recording is dropped silently; a failure to keep it goes to the
// log alone, so the caller carries on either way.
void KeepFinishedRun(std::span<const uint8_t> recording) {
    if (!current) return;
    std::string why;
    if (!current->Keep(recording, &why)) engine::Debug::Log("Run not kept: " + why);
}

}  // namespace runs
