// End to end: runs flown by the game headless, uploaded to the real server, flown again by its
// worker processes; the same recordings damaged are refused, each with its reason.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "crypto/sha256.h"
#include "support/recorded_runs.h"
#include "support/test_server.h"

namespace online::test {
namespace {

// Ticket times are counted back from this fixed moment, so a ticket's age is exact and no test
// waits for real time to pass.
constexpr std::int64_t kServerNowMs = 1'700'000'000'000;  // the test server's clock

// One flight serves the whole suite, while each test gets its own host, server and ticket storage.
// Tests never alter the flown bytes: they unpack them into a fresh Recording and change that, so
// their order does not matter.
class VerifiedRunsTest : public ::testing::TestWithParam<Backend> {
protected:
    // Flying a run is the slow part, so it happens once for both backends. An empty string from
    // fly_run means failure, and `why` then goes into the assertion's message.
    static void SetUpTestSuite() {
        folder_ = new TempDir;
        std::string why;
        flown_ = new std::string(fly_run(folder_->path(), 8, 20, &why));
        ASSERT_FALSE(flown_->empty()) << why;
    }
    static void TearDownTestSuite() {
        delete flown_;
        delete folder_;
    }

    // GTEST_SKIP returns from SetUp, so on a machine without the backend the pointers below stay
    // null. That is harmless, since the test body does not run after a skip.
    void SetUp() override {
        if (const std::string why = BackendHost::unavailable_reason(GetParam()); !why.empty()) {
            GTEST_SKIP() << why;
        }
        host_ = std::make_unique<BackendHost>(GetParam());
        TestServerOptions options;
        options.verified_adds = true;
        // The test binary cannot act as a worker itself, so the verifier is pointed at the real
        // server program.
        options.verifier.worker_program = SERVER_EXECUTABLE;
        server_ = std::make_unique<TestServer>(*host_, options);
        // A second way into the storage the server uses: a ticket saved here is found by the
        // server without asking it to hand one out.
        tickets_ = host_->open();
    }

    // A ticket as the board hands it out, `age_ms` before the upload; its token.
    std::string ticket(std::uint64_t seed, std::int64_t age_ms = 3'600'000) {
        // The counter makes every token within a test different, so two tickets never share a key.
        const std::string token = to_hex("token " + std::to_string(++tickets_made_));
        // The storage is keyed by the token's hash, while the recording carries the token itself.
        // The third value lies two hours after the second: with the default age of one hour it is
        // still an hour ahead of the server's clock.
        tickets_->save_ticket(
            sha256_hex(token),
            {seed, kServerNowMs - age_ms, kServerNowMs - age_ms + 7'200'000, false}, kServerNowMs);
        return token;
    }

    // The flown run as the game makes it on a ticket: seeded with the ticket's seed.
    static replay::Recording on_ticket(const std::string& token) {
        replay::Recording recording = unpack(*flown_);
        recording.start.ticket = token;
        recording.start.runSeeded = true;
        // This agrees with the ticket only when ticket() was given the same flown.start.seed,
        // which the callers take care to do.
        recording.start.runSeed = recording.start.seed;
        return recording;
    }

    // A failed connection leaves status 0 and a null json. Calling at() or value() on that null
    // throws, which the test framework also reports as a failure.
    struct Answer {
        int status = 0;
        nlohmann::json json;
    };
    Answer upload(std::string_view name, const std::string& file) const {
        const httplib::Result answer = server_->upload_run(name, file);
        EXPECT_TRUE(answer);
        if (!answer) return {};
        Answer out{answer->status, {}};
        if (answer->get_header_value("Content-Type") == "application/json") {
            out.json = nlohmann::json::parse(answer->body);
        } else {
            // Every answer to an upload, a refusal too, must be JSON. Anything else fails the test
            // here and shows its body.
            ADD_FAILURE() << answer->status << " " << answer->body;
        }
        return out;
    }

    static inline TempDir* folder_ = nullptr;
    static inline std::string* flown_ = nullptr;
    // Members are destroyed in reverse order, so the storage closes first, then the server, and
    // the host they both came from goes last.
    std::unique_ptr<BackendHost> host_;
    std::unique_ptr<TestServer> server_;
    std::unique_ptr<Storage> tickets_;
    int tickets_made_ = 0;
};

TEST_P(VerifiedRunsTest, ARunFlownOnATicketIsVerifiedAndItsScoreLandsWithTheMark) {
    const replay::Recording flown = unpack(*flown_);
    // With a score of zero the comparisons below would prove little.
    ASSERT_GT(flown.end.figures.score, 0);
    const std::string token = ticket(flown.start.seed);
    const std::string file = pack(on_ticket(token));
    const Answer verified = upload("pilot", file);
    ASSERT_EQ(verified.status, 200) << verified.json;
    EXPECT_EQ(verified.json.at("verified"), true);
    EXPECT_EQ(verified.json.at("score"), flown.end.figures.score);
    EXPECT_EQ(verified.json.at("stars"), flown.end.figures.stars);
    EXPECT_EQ(verified.json.at("offline"), false);

    // A verified run vouches for its exact score: one point more is refused, and that refusal does
    // not spoil the correct add that follows.
    EXPECT_EQ(server_->add("pilot", flown.end.figures.score + 1)->status, 422);
    EXPECT_EQ(server_->add("pilot", flown.end.figures.score)->status, 200);
    const std::vector<PipeLine> board = parse_pipe(server_->pipe()->body);
    ASSERT_EQ(board.size(), 1u);
    EXPECT_EQ(board[0].fields.at(6), "verified");
    EXPECT_EQ(server_->download_run("pilot")->body, file);

    // A replayed ticket: this file again, or another run on the same ticket.
    EXPECT_EQ(upload("pilot", file).json.at("reason"), "this recording was accepted before");
    replay::Recording other = on_ticket(token);
    // One millisecond changes the bytes, so the check for a file seen before lets it through and
    // the ticket's own check has to answer.
    other.start.startedAtUnixMs += 1;  // another file of the same run
    EXPECT_EQ(upload("copycat", pack(other)).json.at("reason"),
              "the run's ticket was used already");
}

TEST_P(VerifiedRunsTest, AnOfflineRunIsVerifiedAndMarkedOffline) {
    // The flown file is sent as it is, with no ticket saved or named, which is what makes it an
    // offline run.
    const Answer verified = upload("loner", *flown_);
    ASSERT_EQ(verified.status, 200) << verified.json;
    EXPECT_EQ(verified.json.at("offline"), true);
    EXPECT_EQ(server_->add("loner", verified.json.at("score").get<int>())->status, 200);
    EXPECT_EQ(parse_pipe(server_->pipe()->body).at(0).fields.at(6), "offline");
}

TEST_P(VerifiedRunsTest, DamagedRecordingsAreRefusedEachWithItsReason) {
    const replay::Recording flown = unpack(*flown_);
    const std::string token = ticket(flown.start.seed);
    const std::string good = pack(on_ticket(token));

    replay::Recording score = on_ticket(token);
    // The touches stay as flown, so playing them again yields the old score and contradicts this
    // one.
    score.end.figures.score += 1000;
    replay::Recording seed = on_ticket(token);
    // Flipping the lowest bit gives a different seed whatever the flown one was.
    seed.start.runSeed ^= 1;
    replay::Recording version = on_ticket(token);
    version.start.simulation = "0123456789abcdef";
    // The finger a little to the right from frame 100 on.
    const std::string touched =
        with_frames_changed(good, [](std::uint32_t frame, replay::Item& item) {
            if (frame >= 100 && item.touch.down) item.touch.x += 150;
        });
    const std::string slowed =
        with_frames_changed(good, [](std::uint32_t frame, replay::Item& item) {
            // 5 ms more on a single frame is enough: the simulation advances by the frame's time,
            // so its state no longer matches the recorded one.
            if (frame == 100) item.micros += 5000;
        });
    const std::string stalled =
        with_frames_changed(good, [](std::uint32_t frame, replay::Item& item) {
            if (frame == 300) item.micros = 500'000;
        });
    // `reason` is the part of the server's text that must appear, so figures such as the frame
    // number may vary.
    const struct {
        const char* what;
        std::string file;
        const char* reason;
    } cases[] = {
        {"its score", pack(score), "the recording says score"},
        {"a touch", touched, "the run does not play out as recorded: its state differs at frame"},
        {"a frame time", slowed,
         "the run does not play out as recorded: its state differs at frame"},
        {"a frame over the cap", stalled, "a frame time of 0.5 s is over the game's cap of 1/3 s"},
        {"its seed", pack(seed), "the run's seed is not its ticket's"},
        {"another version", pack(version), "made by another version of the game"},
        {"cut short", good.substr(0, good.size() / 2), "cut short"},
        {"not a recording", "GIF89a", "not a recording of this game"},
        {"a bomb", unpacking_bomb(1 << 20), "damaged"},
    };
    for (const auto& c : cases) {
        const Answer refused = upload("mangler", c.file);
        EXPECT_EQ(refused.status, 422) << c.what;
        // The default is the wrong answer on purpose: a reply without "verified" fails here
        // instead of passing as false.
        EXPECT_EQ(refused.json.value("verified", true), false) << c.what;
        const std::string reason = refused.json.value("reason", "");
        EXPECT_NE(reason.find(c.reason), std::string::npos) << c.what << ": " << reason;
    }
    // None of them used the ticket up.
    EXPECT_EQ(upload("mangler", good).status, 200);
}

TEST_P(VerifiedRunsTest, ARunLongerThanTheTimeSinceItsTicketIsRefused) {
    const replay::Recording flown = unpack(*flown_);
    // The run takes longer than these 5 s, so it cannot have been flown after the ticket was
    // handed out.
    const std::string token = ticket(flown.start.seed, 5'000);  // handed out 5 s ago
    const Answer refused = upload("hurried", pack(on_ticket(token)));
    EXPECT_EQ(refused.status, 422);
    char flown_seconds[16];
    // The whole sentence is compared, so the figure must be rounded as the server does it:
    // 21'340'000 microseconds would read "21.3".
    std::snprintf(flown_seconds, sizeof flown_seconds, "%.1f", flown.end.micros / 1e6);
    EXPECT_EQ(refused.json.value("reason", ""),
              std::string("the frame times add up to ") + flown_seconds +
                  " s, more than the 5.0 s since the ticket was handed out");
}

TEST_P(VerifiedRunsTest, ARunOnATicketMustBeginFromTheTicketsSeed) {
    // A run that went on from a generator state of its own, though its header names the seed.
    const replay::Recording flown = unpack(*flown_);
    replay::Recording unseeded = unpack(*flown_);
    // The ticket gets the run's own seed, so a mismatch of seeds cannot be the reason. What
    // on_ticket() would also set, runSeeded and runSeed, is left as flown.
    unseeded.start.ticket = ticket(flown.start.seed);
    EXPECT_EQ(upload("grinder", pack(unseeded)).json.value("reason", ""),
              "the run did not begin from its ticket's seed");
}

// Every test above runs once per backend, with the backend's name in place of an index in the
// test's name.
INSTANTIATE_TEST_SUITE_P(Backends, VerifiedRunsTest,
                         ::testing::Values(Backend::sqlite, Backend::redis),
                         [](const auto& info) { return backend_name(info.param); });

}  // namespace
}  // namespace online::test
