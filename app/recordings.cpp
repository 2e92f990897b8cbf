/*
 * Carries out the command line's recording options. For --record, a probe shows early whether the
 * target can be written, then a listener on the recorder saves the bytes of each run it is handed.
 * For --replay, the file is loaded whole, then either replayed headless or converted to scenario
 * text, and the outcome becomes the exit code. Both kinds of output go through a .part file
 * renamed over the target.
 */
#include "recordings.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <system_error>
#include <vector>

#include "platform/recording/recorder.h"
#include "platform/recording/recording.h"
#include "platform/replay/replay.h"
#include "platform/replay/to_scenario.h"

namespace {

constexpr int kMatched = 0;
constexpr int kBadFile = 2;
constexpr int kDiffers = 3;

// Written beside the file and renamed over it, so that the file is always a whole recording.
bool WriteWhole(const std::string& file, std::span<const uint8_t> bytes, std::string* why) {
    // The sibling sits in the target's folder, so the rename stays within one directory and does
    // not have to copy data.
    const std::string part = file + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            *why = std::strerror(errno);
            // Removed only after errno has been turned into text, since this call may change
            // errno.
            std::remove(part.c_str());
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(part, file, ec);
    // On a failed rename the target keeps its earlier contents and only the sibling is dropped.
    if (ec) {
        *why = ec.message();
        std::remove(part.c_str());
        return false;
    }
    return true;
}

}  // namespace

std::optional<std::string> RecordRunsTo(const std::string& file) {
    std::error_code ec;
    // Caught here because the probe would miss it: for a folder `runs`, creating `runs.part` can
    // succeed, and only the rename after a run would fail.
    if (std::filesystem::is_directory(file, ec)) return "'" + file + "' is a folder";
    const std::string part = file + ".part";
    {
        // Probes the sibling and not the target, so a recording already there survives until a new
        // run replaces it.
        std::ofstream probe(part, std::ios::binary | std::ios::trunc);
        if (!probe) return "cannot write '" + file + "': " + std::strerror(errno);
    }
    std::remove(part.c_str());
    // The listener outlives this call, so it holds its own copy of the path. A failed write is
    // only reported; a later run tries again.
    replay::Recorder::Listen([file](std::span<const uint8_t> bytes) {
        std::string why;
        if (!WriteWhole(file, bytes, &why))
            std::fprintf(stderr, "spaceshooter: cannot write the recording '%s': %s\n",
                         file.c_str(), why.c_str());
    });
    return std::nullopt;
}

bool ReadRecordingFile(const std::string& file, std::vector<uint8_t>& bytes) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "spaceshooter: cannot read the recording '%s': %s\n", file.c_str(),
                     std::strerror(errno));
        return false;
    }
    // A file larger than any recording's packed form is refused before it is read in (packing
    // never grows the contents by more than a little).
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    // The margin is 1/256 of the limit: a limit of 25600 bytes would admit files up to 25700.
    if (!ec && size > replay::kMaxUnpackedBytes + replay::kMaxUnpackedBytes / 256) {
        std::fprintf(stderr, "spaceshooter: '%s' is not a recording: it is too large\n",
                     file.c_str());
        return false;
    }
    // An empty file gives empty `bytes` and still returns true; judging the contents is left to
    // the replay or conversion.
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

int ReplayFile(const std::string& file) {
    std::vector<uint8_t> bytes;
    if (!ReadRecordingFile(file, bytes)) return kBadFile;
    const replay::Result r = replay::ReplayHeadless(bytes);
    if (r.outcome == replay::Result::Outcome::BadFile) {
        std::fprintf(stderr, "spaceshooter: cannot replay '%s': %s\n", file.c_str(), r.why.c_str());
        return kBadFile;
    }
    // A differing replay still prints the summary line below, so stdout has the figures and stderr
    // the reason.
    if (r.outcome == replay::Result::Outcome::Differs)
        std::fprintf(stderr, "spaceshooter: %s\n", r.why.c_str());
    std::printf("replay: %u frames, score %d, stars %d, hashes %u of %u\n", r.frames, r.score,
                r.stars, r.hashesMatched, r.hashesStored);
    return r.outcome == replay::Result::Outcome::Matched ? kMatched : kDiffers;
}

int ReplayToScenario(const std::string& file, const std::string& scenarioFile) {
    std::vector<uint8_t> bytes;
    if (!ReadRecordingFile(file, bytes)) return kBadFile;
    replay::Conversion c;
    if (!replay::ToScenario(bytes, std::filesystem::path(file).filename().string(), &c)) {
        std::fprintf(stderr, "spaceshooter: cannot convert '%s': %s\n", file.c_str(),
                     c.why.c_str());
        return kBadFile;
    }
    std::string why;
    const auto* text = reinterpret_cast<const uint8_t*>(c.scenario.data());
    if (!WriteWhole(scenarioFile, {text, c.scenario.size()}, &why)) {
        std::fprintf(stderr, "spaceshooter: cannot write '%s': %s\n", scenarioFile.c_str(),
                     why.c_str());
        return kBadFile;
    }
    if (!c.why.empty()) std::fprintf(stderr, "spaceshooter: %s\n", c.why.c_str());
    std::printf("to-scenario: %u frames written to %s%s\n", c.frames, scenarioFile.c_str(),
                c.matched ? "" : " (the replay differs from the recording)");
    return c.matched ? kMatched : kDiffers;
}
