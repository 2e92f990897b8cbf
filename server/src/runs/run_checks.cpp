/*
 * Judges a run twice, giving the reason to refuse it or nullopt. refuse_before_flight holds the
 * uploaded summary against the frame cap, the stored ticket and the clock, and refuse_after_flight
 * holds it against what the flight gave. The first check that fails supplies the text, and earlier
 * checks guard later ones: the ticket is read only once it is known to be there.
 */
#include "runs/run_checks.h"

#include <cstdio>

namespace online {
namespace {

std::string seconds_text(double seconds) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.1f s", seconds);
    return buffer;
}

}  // namespace

std::optional<std::string> refuse_before_flight(const WorkerSummary& summary,
                                                const std::optional<StoredTicket>& ticket,
                                                std::int64_t now_ms) {
    // A frame counted at its own length is within the cap; the quantised times are whole
    // microseconds, so one microsecond of rounding is allowed.
    if (summary.longest_frame > kFrameCapSeconds + 1e-6) {
        return "a frame time of " + seconds_text(summary.longest_frame) +
               " is over the game's cap of 1/3 s";
    }
    // An offline run has no ticket to be held against, so only the frame cap above applies to it.
    if (summary.ticket == kOfflineTicket) return std::nullopt;
    if (!ticket) return std::string("the run's ticket is not one this board handed out");
    if (ticket->used) return std::string("the run's ticket was used already");
    if (now_ms >= ticket->expires_at_ms) return std::string("the run's ticket has expired");
    // The header's seed proves nothing unless the run's generator began from it.
    if (!summary.seeded) return std::string("the run did not begin from its ticket's seed");
    if (summary.seed != ticket->seed) return std::string("the run's seed is not its ticket's");
    const double passed = static_cast<double>(now_ms - ticket->issued_at_ms) / 1000.0;
    // A ticket issued at 10,000 ms and uploaded at 70,000 ms gives `passed` = 60.0, so frame times
    // adding up to 61.0 s still go through.
    if (summary.seconds > passed + kTimeSlackSeconds) {
        return "the frame times add up to " + seconds_text(summary.seconds) + ", more than the " +
               seconds_text(passed) + " since the ticket was handed out";
    }
    return std::nullopt;
}

std::optional<std::string> refuse_after_flight(const WorkerSummary& summary,
                                               const WorkerResult& result) {
    // A run whose every state hash matched but whose end does not: the claimed figures.
    const bool hashes_held = result.hashes_matched == result.hashes_stored;
    // Comes before the switch so that a `differs` outcome whose hashes all held names the wrong
    // figures instead of a frame. A bad result is left to the switch, which passes on its own
    // reason.
    if (result.outcome != WorkerResult::Outcome::bad && hashes_held &&
        (result.score != summary.score || result.stars != summary.stars)) {
        return "the recording says score " + std::to_string(summary.score) + " and " +
               std::to_string(summary.stars) + " stars, the run gives score " +
               std::to_string(result.score) + " and " + std::to_string(result.stars) + " stars";
    }
    switch (result.outcome) {
        case WorkerResult::Outcome::bad:
            return result.reason.empty() ? std::string("the recording cannot be read")
                                         : result.reason;
        case WorkerResult::Outcome::differs:
            return "the run does not play out as recorded: its state differs at frame " +
                   std::to_string(result.first_different_frame);
        case WorkerResult::Outcome::matched:
            break;
    }
    // A `matched` outcome is not enough by itself: all stored hashes must have matched and the
    // flight must have covered the full number of frames.
    if (!hashes_held) return std::string("the run does not play out as recorded");
    if (result.frames != summary.frames) {
        return "the run played " + std::to_string(result.frames) + " of its " +
               std::to_string(summary.frames) + " frames";
    }
    return std::nullopt;
}

}  // namespace online
