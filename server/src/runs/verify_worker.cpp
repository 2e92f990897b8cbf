#include "runs/verify_worker.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>

#include "platform/replay/replay.h"
#include "runs/upload_limits.h"
#include "runs/worker_report.h"

namespace online {
namespace {

std::span<const std::uint8_t> bytes_of(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The summary line, or a "bad" line when the file is refused before its flight.
std::string summarise(const std::string& recording, bool& flyable) {
    flyable = false;
    replay::Summary summary;
    std::string why;
    if (!replay::ReadSummary(bytes_of(recording), &summary, &why)) return format_bad_line(why);
    // The longest frame time, before the game's cap: the player reads the recorded times.
    std::unique_ptr<replay::Player> player = replay::Player::Open(bytes_of(recording), &why);
    if (!player) return format_bad_line(why);
    double longest = 0;
    for (std::uint32_t i = 0; i < player->frames(); ++i) {
        longest = std::max<double>(longest, player->FrameSeconds(i));
    }
    player.reset();
    WorkerSummary out;
    out.seed = summary.seed;
    out.frames = summary.frames;
    out.seconds = summary.seconds;
    out.longest_frame = longest;
    out.score = summary.score;
    out.stars = summary.stars;
    out.ticket = summary.ticket;
    flyable = true;
    return format_summary_line(out);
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

std::string verify_report(const std::string& recording, bool fly_it) {
    bool flyable = false;
    std::string report = summarise(recording, flyable);
    if (flyable && fly_it) report += fly(recording);
    return report;
}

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
    if (flyable) std::fputs(fly(recording).c_str(), out);
    std::fflush(out);
    return 0;
}

}  // namespace online
