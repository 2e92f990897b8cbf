#include "runs/verify_worker.h"

#include <cstdint>
#include <span>
#include <variant>

#include "platform/replay/replay.h"
#include "runs/upload_limits.h"
#include "runs/upload_reader.h"
#include "runs/worker_report.h"
#include "scenes/scenes.h"

namespace online {
namespace {

std::span<const std::uint8_t> bytes_of(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The summary line, or a "bad" line when the file is refused before its flight.
std::string summarise(const std::string& recording, bool& flyable) {
    const std::variant<WorkerSummary, std::string> read = read_upload(recording);
    flyable = std::holds_alternative<WorkerSummary>(read);
    return flyable ? format_summary_line(std::get<WorkerSummary>(read))
                   : format_bad_line(std::get<std::string>(read));
}

std::string fly(const std::string& recording) {
    const replay::Result flown = replay::ReplayHeadless(bytes_of(recording));
    WorkerResult out;
    switch (flown.outcome) {
        case replay::Result::Outcome::Matched:
            out.outcome = WorkerResult::Outcome::matched;
            break;
        case replay::Result::Outcome::Differs:
            out.outcome = WorkerResult::Outcome::differs;
            break;
        case replay::Result::Outcome::BadFile:
            out.outcome = WorkerResult::Outcome::bad;
            break;
    }
    out.frames = flown.frames;
    out.score = flown.score;
    out.stars = flown.stars;
    out.hashes_matched = flown.hashesMatched;
    out.hashes_stored = flown.hashesStored;
    out.first_different_frame = flown.firstDifferentFrame;
    out.reason = flown.why;
    return format_result_line(out);
}

}  // namespace

int run_verify_worker(std::FILE* in, std::FILE* out) {
    // The server sends at most an upload's size: anything longer is not a recording it sent.
    std::string recording;
    char buffer[64 * 1024];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;) {
        recording.append(buffer, n);
        if (recording.size() > kMostUploadBytes) {
            std::fputs(format_bad_line("the recording is larger than an upload may be").c_str(),
                       out);
            return 0;
        }
    }
    bool flyable = false;
    // The summary goes first, on its own, so the server can refuse the run before its flight.
    std::fputs(summarise(recording, flyable).c_str(), out);
    std::fflush(out);
    if (!flyable) return 0;
    RegisterScenes();  // the game's scenes, and the hooks that start a run as its menu does
    std::fputs(fly(recording).c_str(), out);
    std::fflush(out);
    return 0;
}

}  // namespace online
