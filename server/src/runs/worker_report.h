#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace online {

// What the verification worker (a process of its own, see verifier_pool.h) tells the server,
// one line at a time on its standard output:
//   "bad REASON"                      the file is refused before it is flown
//   "summary SEED SEEDED FRAMES SECONDS LONGEST SCORE STARS TICKET_HEX"
//                                     what the file says of its run; then it is flown
//   "result OUTCOME FRAMES SCORE STARS MATCHED STORED FIRST_DIFFERENT REASON"
//                                     how the flight went (OUTCOME: matched, differs, bad)
// Texts are single lines (line breaks and control bytes are blanked); the ticket is hex, as
// it comes from the file and may hold any byte.
struct WorkerSummary {
    std::uint64_t seed = 0;
    // Whether the run's generator began from `seed` (else it went on from a state of its own).
    bool seeded = false;
    std::uint32_t frames = 0;
    double seconds = 0;        // the frames' times added up
    double longest_frame = 0;  // the longest frame time, before the game's cap
    std::int32_t score = 0;    // what the file says the run scored
    std::int32_t stars = 0;
    std::string ticket;  // the board's run ticket, or "offline"
};

struct WorkerResult {
    enum class Outcome { matched, differs, bad };
    Outcome outcome = Outcome::bad;
    std::uint32_t frames = 0;
    std::int32_t score = 0, stars = 0;
    std::uint32_t hashes_matched = 0, hashes_stored = 0;
    std::uint32_t first_different_frame = 0;
    std::string reason;
};

std::string format_bad_line(std::string_view reason);
std::string format_summary_line(const WorkerSummary& summary);
std::string format_result_line(const WorkerResult& result);

// One line as the worker wrote it (without its line feed): nullopt when it is not of that kind
// or malformed. A "bad" line gives its reason.
std::optional<std::string> parse_bad_line(std::string_view line);
std::optional<WorkerSummary> parse_summary_line(std::string_view line);
std::optional<WorkerResult> parse_result_line(std::string_view line);

}  // namespace online
