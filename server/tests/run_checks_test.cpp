// What a run's recording must show before and after its flight, and the worker's report lines.
#include <gtest/gtest.h>

#include "runs/run_checks.h"
#include "runs/worker_report.h"

namespace online::test {
namespace {

// The moment the tickets are issued, in milliseconds; the cases state their times relative to it.
constexpr std::int64_t kIssuedMs = 1'700'000'000'000;

// A summary that passes the checks as it stands: 3600 frames of 1/60 s make its 60 seconds. The
// tests copy it and change one thing, so a refusal can only come from that change.
WorkerSummary ticketed_summary() {
    WorkerSummary s;
    s.seed = 0xfedcba9876543210ull;
    s.seeded = true;
    s.frames = 3600;
    s.seconds = 60;
    s.longest_frame = 1.0 / 60;
    s.score = 1200;
    s.stars = 3;
    s.ticket = "t0ken";
    return s;
}

// Takes the seed from the summary, so the two agree until a case changes one of them. The ticket
// lasts two hours, 7,200,000 ms, and starts unused.
StoredTicket ticket_of(const WorkerSummary& s) {
    return {s.seed, kIssuedMs, kIssuedMs + 2 * 3600 * 1000, false};
}

TEST(RunChecks, RefusesARunBeforeItsFlightForEachReason) {
    const WorkerSummary good = ticketed_summary();
    const std::int64_t later = kIssuedMs + 120'000;  // two minutes after the ticket
    struct Case {
        const char* what;
        WorkerSummary summary;
        std::optional<StoredTicket> ticket;
        std::int64_t now_ms;
        const char* reason;  // part of the refusal, or nullptr for none
    };
    WorkerSummary long_frame = good;
    // The cap is a third of a second: 0.34 lies just over it, and 0.333333 below lies just within.
    long_frame.longest_frame = 0.34;
    WorkerSummary at_cap = good;
    at_cap.longest_frame = 0.333333;
    WorkerSummary other_seed = good;
    // Flips only the lowest bit, so the seeds differ by one and a near match must still be
    // refused.
    other_seed.seed ^= 1;
    WorkerSummary unseeded = good;
    unseeded.seeded = false;
    WorkerSummary too_long = good;
    // Five seconds more than the 120 that pass between the ticket's issue and the check.
    too_long.seconds = 125;
    WorkerSummary offline = good;
    offline.ticket = "offline";
    offline.seconds = 1e6;  // offline runs have no ticket time to measure against
    WorkerSummary offline_long_frame = offline;
    offline_long_frame.longest_frame = 0.5;
    StoredTicket used = ticket_of(good);
    used.used = true;
    // The expired case checks at exactly the expiry time, so a ticket is no longer good at that
    // very millisecond. Offline cases pass no ticket: they skip the ticket checks but still meet
    // the frame cap.
    const Case cases[] = {
        {"a good run", good, ticket_of(good), later, nullptr},
        {"a frame at the cap", at_cap, ticket_of(good), later, nullptr},
        {"a frame over the cap", long_frame, ticket_of(good), later, "over the game's cap"},
        {"an unknown ticket", good, std::nullopt, later, "not one this board handed out"},
        {"a used ticket", good, used, later, "used already"},
        {"an expired ticket", good, ticket_of(good), kIssuedMs + 2 * 3600 * 1000, "expired"},
        {"another seed", other_seed, ticket_of(good), later, "seed is not its ticket's"},
        {"a run not begun from its seed", unseeded, ticket_of(good), later, "did not begin"},
        {"more time than passed", too_long, ticket_of(good), later, "more than the 120.0 s"},
        {"an offline run", offline, std::nullopt, later, nullptr},
        {"an offline run's long frame", offline_long_frame, std::nullopt, later, "cap"},
    };
    for (const Case& c : cases) {
        // An empty optional means that nothing speaks against the run; otherwise it holds the
        // reason as text.
        const std::optional<std::string> refusal =
            refuse_before_flight(c.summary, c.ticket, c.now_ms);
        if (!c.reason) {
            EXPECT_FALSE(refusal) << c.what << ": " << refusal.value_or("");
        } else {
            // Must be an ASSERT, since the next line dereferences the refusal.
            ASSERT_TRUE(refusal) << c.what;
            EXPECT_NE(refusal->find(c.reason), std::string::npos) << c.what << ": " << *refusal;
        }
    }
}

// Starts from a result that agrees with the summary in outcome, frames, score and stars, then
// spoils one of them at a time. A matched outcome alone is not enough: a different score or too
// few frames still refuses the run.
TEST(RunChecks, AFlownRunHoldsOnlyWhenItPlaysOutAsRecorded) {
    const WorkerSummary summary = ticketed_summary();
    WorkerResult matched;
    matched.outcome = WorkerResult::Outcome::matched;
    matched.frames = summary.frames;
    matched.score = summary.score;
    matched.stars = summary.stars;
    matched.hashes_matched = matched.hashes_stored = 60;
    EXPECT_FALSE(refuse_after_flight(summary, matched));

    WorkerResult differs = matched;
    differs.outcome = WorkerResult::Outcome::differs;
    differs.first_different_frame = 240;
    // For a bad outcome the worker's own reason must reach the refusal, so its text is set here
    // and looked for below.
    WorkerResult bad = matched;
    bad.outcome = WorkerResult::Outcome::bad;
    bad.reason = "the recording is truncated";
    WorkerResult other_score = matched;
    other_score.score = 900;
    WorkerResult short_flight = matched;
    short_flight.frames = 100;
    const std::pair<WorkerResult, const char*> refused[] = {
        {differs, "differs at frame 240"},
        {bad, "the recording is truncated"},
        {other_score, "says score 1200 and 3 stars, the run gives score 900"},
        {short_flight, "played 100 of its 3600 frames"},
    };
    for (const auto& [result, reason] : refused) {
        const std::optional<std::string> refusal = refuse_after_flight(summary, result);
        ASSERT_TRUE(refusal) << reason;
        EXPECT_NE(refusal->find(reason), std::string::npos) << *refusal;
    }
}

TEST(WorkerReport, LinesRoundTripWithAnyTicketBytesAndReasons) {
    WorkerSummary summary = ticketed_summary();
    // The length is given because the ticket holds a NUL byte, at which the constructor would
    // otherwise stop. The seven bytes also include a newline, a bar and a byte that is not UTF-8,
    // none of which may break the line apart.
    summary.ticket = std::string("a\nb|\0c\xff", 7);
    // All 64 bits set: a seed passed through a signed or floating-point number on the way would
    // not come back the same.
    summary.seed = ~0ull;
    summary.seconds = 299.987654;
    std::string line = format_summary_line(summary);
    ASSERT_EQ(line.back(), '\n');
    // The formatter ends its line with a newline and the parser is given the line without it, so
    // the tests take it off each time.
    line.pop_back();
    const std::optional<WorkerSummary> read = parse_summary_line(line);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->ticket, summary.ticket);
    EXPECT_EQ(read->seed, summary.seed);
    // Allows only the last few bits to differ, so the line must carry the seconds with nearly full
    // precision, not rounded for reading.
    EXPECT_DOUBLE_EQ(read->seconds, summary.seconds);
    EXPECT_EQ(read->frames, summary.frames);
    EXPECT_EQ(read->score, summary.score);

    WorkerResult result;
    result.outcome = WorkerResult::Outcome::differs;
    result.first_different_frame = 61;
    result.reason = "two\nlines";
    line = format_result_line(result);
    line.pop_back();
    const std::optional<WorkerResult> flown = parse_result_line(line);
    ASSERT_TRUE(flown);
    EXPECT_EQ(flown->outcome, WorkerResult::Outcome::differs);
    EXPECT_EQ(flown->first_different_frame, 61u);
    EXPECT_EQ(flown->reason, "two lines");  // one line, whatever the reader said

    line = format_bad_line("not a recording");
    line.pop_back();
    EXPECT_EQ(parse_bad_line(line), "not a recording");
}

TEST(WorkerReport, RefusesMalformedLines) {
    // Each row goes to both parsers, so a line of one kind must also be refused by the other. The
    // rows miss by little: six or eight fields where seven are wanted, a negative seed or time, a
    // last field of one digit or of letters that are not hex, an unknown outcome, a word in place
    // of a number.
    for (const char* line :
         {"", "summary", "summary 1 2 3 4 5 6", "summary 1 2 3 4 5 6 7 8",
          "summary -1 2 3.0 0.1 5 6 aa", "summary 1 2 3.0 0.1 5 6 a", "summary 1 2 3.0 0.1 5 6 zz",
          "summary 1 2 -3.0 0.1 5 6 aa", "result", "result matched 1 2 3 4 5",
          "result won 1 2 3 4 5 6 ", "result matched 1 2 3 4 5 x why"}) {
        EXPECT_FALSE(parse_summary_line(line)) << line;
        EXPECT_FALSE(parse_result_line(line)) << line;
    }
}

}  // namespace
}  // namespace online::test
