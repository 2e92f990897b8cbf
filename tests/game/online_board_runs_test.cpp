// What the game makes of the board's answers about runs: tickets, upload verdicts, addresses.
#include <gtest/gtest.h>

#include <vector>

#include "services/board_runs.h"
#include "services/leaderboard_database.h"

namespace {

// Pins how the game reads the board's replies about runs and builds the addresses for them.
// ReadRunTicket accepts or rejects a ticket as a whole, and ReadUploadAnswer turns the request's
// success flag, body and error text into a verified, refused or failed answer with a reason. The
// address functions join the static strings of LeaderboardDatabase with an escaped name, and
// recording digests are compared only for equality. Those static strings are the one state touched
// outside a test's own variables.
TEST(BoardRuns, TicketAnswers) {
    struct Case {
        const char* answer;
        bool read;
        uint64_t seed;
    };
    // The seed may be text or a plain number, but must be a whole number from 0 to
    // 18446744073709551615. One more is rejected, not wrapped round to 0. The ticket must be text
    // and the expiry a number, and a missing expiry fails the whole answer.
    const Case cases[] = {
        {R"({"ticket":"ab12","seed":"12345","expires_at":1704074400})", true, 12345},
        // The seed as text keeps all 64 bits.
        {R"({"ticket":"AB12","seed":"18446744073709551615","expires_at":1})", true,
         18446744073709551615ull},
        {R"({"ticket":"ab12","seed":7,"expires_at":1})", true, 7},
        {R"({"ticket":"ab12","seed":"18446744073709551616","expires_at":1})", false, 0},
        {R"({"ticket":"ab12","seed":"-1","expires_at":1})", false, 0},
        {R"({"ticket":"ab12","seed":"","expires_at":1})", false, 0},
        {R"({"ticket":"ab12","seed":-1,"expires_at":1})", false, 0},
        {R"({"ticket":"ab12","seed":"1.5","expires_at":1})", false, 0},
        {R"({"ticket":"","seed":"1","expires_at":1})", false, 0},
        // A token is one path-safe word: nothing the recording or the store could trip on.
        {R"({"ticket":"ab 12","seed":"1","expires_at":1})", false, 0},
        {R"({"ticket":"ab\n12","seed":"1","expires_at":1})", false, 0},
        {R"({"ticket":"ab12","seed":"1"})", false, 0},
        {R"({"ticket":"ab12","seed":"1","expires_at":"soon"})", false, 0},
        {R"({"ticket":12,"seed":"1","expires_at":1})", false, 0},
        {R"(["ab12","1",1])", false, 0},
        {R"({"ticket":"ab12","seed":"1","expires_at":1)", false, 0},
        {"", false, 0},
        {"wrong code\n", false, 0},
    };
    for (const Case& c : cases) {
        RunTicket t;
        EXPECT_EQ(ReadRunTicket(c.answer, t), c.read) << c.answer;
        // A rejected answer promises nothing about the ticket's contents, so the seed is compared
        // only after a successful read.
        if (c.read) {
            EXPECT_EQ(t.seed, c.seed) << c.answer;
        }
    }
    RunTicket t;
    ASSERT_TRUE(ReadRunTicket(R"({"ticket":"ab12","seed":"9","expires_at":1704074400})", t));
    EXPECT_EQ(t.token, "ab12");
    EXPECT_EQ(t.expiresAt, 1704074400);
    // A token of 300 letters is refused for its length alone, since "a" is a fine character for
    // one. The exact limit is not pinned here.
    EXPECT_FALSE(ReadRunTicket(
        R"({"ticket":")" + std::string(300, 'a') + R"(","seed":"1","expires_at":1})", t));
}

TEST(BoardRuns, UploadVerdicts) {
    using Kind = UploadAnswer::Kind;
    struct Case {
        bool ok;
        const char* body;
        const char* error;
        Kind kind;
        const char* reason;
    };
    // A refusal takes a failed request together with a body that says false and carries a reason;
    // false in a successful request is Failed. Success needs the boolean true and more beside it,
    // so "yes" or a bare true is not understood. For a failed request without a verdict the reason
    // is the error text, followed by a colon and the body without its newline if there is one.
    const Case cases[] = {
        {true, R"({"verified":true,"score":1200,"stars":4,"offline":false})", "", Kind::Verified,
         ""},
        {false, R"({"verified":false,"reason":"the run's ticket was used already"})",
         "HTTP/1.1 422", Kind::Refused, "the run's ticket was used already"},
        // Only the first line of a reason is shown.
        {false, R"({"verified":false,"reason":"one\ntwo"})", "HTTP/1.1 422", Kind::Refused, "one"},
        {false, R"({"verified":false,"reason":""})", "HTTP/1.1 422", Kind::Refused,
         "the board did not say why"},
        // No verdict: busy, paced, an older board, out of reach, an answer not understood.
        {false, "every verification worker is busy\n", "HTTP/1.1 503", Kind::Failed,
         "HTTP/1.1 503: every verification worker is busy"},
        {false, "", "HTTP/1.1 429", Kind::Failed, "HTTP/1.1 429"},
        {false, "no such request\n", "HTTP/1.1 404", Kind::Failed, "HTTP/1.1 404: no such request"},
        {false, "", "Couldn't connect to server", Kind::Failed, "Couldn't connect to server"},
        {false, "not json", "HTTP/1.1 422", Kind::Failed, "HTTP/1.1 422: not json"},
        {true, R"({"verified":false})", "", Kind::Failed, "the board's answer was not understood"},
        {true, R"({"verified":"yes","score":1})", "", Kind::Failed,
         "the board's answer was not understood"},
        {true, R"({"verified":true})", "", Kind::Failed, "the board's answer was not understood"},
        {true, "OK", "", Kind::Failed, "the board's answer was not understood"},
    };
    for (const Case& c : cases) {
        const UploadAnswer a = ReadUploadAnswer(c.ok, c.body, c.error);
        EXPECT_EQ(a.kind, c.kind) << c.body;
        EXPECT_EQ(a.reason, c.reason) << c.body;
    }
    // The table compares only kind and reason, so the values carried by a verified answer are
    // checked here.
    const UploadAnswer offline =
        ReadUploadAnswer(true, R"({"verified":true,"score":7,"stars":0,"offline":true})", "");
    EXPECT_EQ(offline.score, 7);
    EXPECT_TRUE(offline.offline);
}

TEST(BoardRuns, AddressesEscapeTheName) {
    LeaderboardDatabase::webURL = "http://board.test/lb/";
    LeaderboardDatabase::privateCode = "W";
    LeaderboardDatabase::publicCode = "R";
    EXPECT_EQ(RunTicketAddress(), "http://board.test/lb/W/runs/start");
    // Unescaped, the "&" would end the name and "x=1" would arrive as a parameter of its own. A
    // space becomes "+", and the hex digits are in small letters.
    EXPECT_EQ(RunUploadAddress("Ann Lee&x=1"), "http://board.test/lb/W/runs?name=Ann+Lee%26x%3d1");
    // The slashes are escaped so that the name stays one path segment; the dots pass unchanged.
    // Downloads use the public code, where starting and uploading a run use the private one.
    EXPECT_EQ(RunDownloadAddress("../a/b"), "http://board.test/lb/R/runs/..%2fa%2fb");
    // The strings are static and would otherwise carry over into later tests of the same process.
    LeaderboardDatabase::webURL.clear();
    LeaderboardDatabase::privateCode.clear();
    LeaderboardDatabase::publicCode.clear();
}

TEST(BoardRuns, DigestsTellRecordingsApart) {
    const std::vector<uint8_t> a{1, 2, 3}, b{1, 2, 4}, longer{1, 2, 3, 0};
    // The second vector is a separate copy, so the digest must depend on the bytes and not on
    // where they are stored.
    EXPECT_EQ(RecordingDigest(a), RecordingDigest(std::vector<uint8_t>{1, 2, 3}));
    EXPECT_NE(RecordingDigest(a), RecordingDigest(b));
    // A zero added at the end must change the digest, which a plain sum of the bytes would miss:
    // both add up to 6.
    EXPECT_NE(RecordingDigest(a), RecordingDigest(longer));
}

}  // namespace
