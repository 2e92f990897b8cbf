// Run tickets, uploads and verified-only adds over real HTTP, on both stores, with stand-in
// workers that report what the test wants (the end-to-end flights are in verified_runs_test).
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <future>
#include <set>
#include <thread>
#include <vector>

#include "crypto/sha256.h"
#include "support/fake_worker.h"
#include "support/raw_client.h"
#include "support/test_server.h"

namespace online::test {
namespace {

// The answer to a started run, as the client sees it. The expiry is in whole seconds since the
// epoch.
struct Ticket {
    std::string token;
    std::uint64_t seed = 0;
    std::int64_t expires_at = 0;
};

// Gives each test a fresh backend and server, with the backend chosen by the test parameter.
// Derived fixtures change only options(), which SetUp calls, so their override is in force when
// the server is built; a call from the constructor would not reach it.
class RunRequestsTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so no test meets a null server_
        // when the backend cannot be reached.
        if (const std::string why = BackendHost::unavailable_reason(GetParam()); !why.empty()) {
            GTEST_SKIP() << why;
        }
        // The host comes first because the server is built on it.
        host_ = std::make_unique<BackendHost>(GetParam());
        server_ = std::make_unique<TestServer>(*host_, options());
    }

    // The settings that the derived fixtures start from: adds need a verified run, and the worker
    // is one that answers with what the uploaded file says.
    virtual TestServerOptions options() const {
        TestServerOptions verified;
        verified.verified_adds = true;
        verified.verifier.worker_program = workers_.echo();
        return verified;
    }

    // Starts a run and reads its ticket. The ASSERT macros need a function that returns void, so a
    // failed connection is recorded with EXPECT and then left by hand with an empty ticket.
    static Ticket start(const TestServer& server) {
        const httplib::Result answer = server.start_run();
        EXPECT_TRUE(answer);
        if (!answer) return {};
        EXPECT_EQ(answer->status, 200) << answer->body;
        EXPECT_EQ(answer->get_header_value("Content-Type"), "application/json");
        const nlohmann::json json = nlohmann::json::parse(answer->body);
        Ticket ticket;
        ticket.token = json.at("ticket").get<std::string>();
        // The seed travels as a decimal string and is read as an unsigned 64-bit number, so its
        // top bit survives.
        ticket.seed = std::stoull(json.at("seed").get<std::string>());
        ticket.expires_at = json.at("expires_at").get<std::int64_t>();
        return ticket;
    }

    // Builds a run that fits its ticket: token and seed must both come from the same one, or the
    // upload is refused. Tests that want a refusal change a single field afterwards.
    static FakeRun run_on(const Ticket& ticket, std::int32_t score = 1200) {
        FakeRun run;
        run.seed = ticket.seed;
        run.ticket = ticket.token;
        run.score = score;
        return run;
    }

    // The upload's status and, for JSON answers, the reason or the verified score.
    struct Answer {
        int status = 0;
        // Stays null when the answer is not JSON, so a test that reads it should check the status
        // first.
        nlohmann::json json;
        std::string body;
    };
    // Sends through the fixture's own server unless another is given, which lets a test use two
    // servers on one store. A connection that fails gives status 0, which matches no expected
    // status.
    Answer upload(std::string_view name, const std::string& recording,
                  const TestServer* via = nullptr) const {
        const httplib::Result answer = (via ? via : server_.get())->upload_run(name, recording);
        EXPECT_TRUE(answer);
        if (!answer) return {};
        Answer out{answer->status, {}, answer->body};
        if (answer->get_header_value("Content-Type") == "application/json") {
            out.json = nlohmann::json::parse(answer->body);
        }
        return out;
    }

    // For refusals only: it expects status 422 and "verified": false. The default of true makes an
    // answer without that field fail as well. The json must be an object, since value() throws on
    // a null one.
    static std::string reason(const Answer& answer) {
        EXPECT_EQ(answer.status, 422) << answer.body;
        EXPECT_EQ(answer.json.value("verified", true), false) << answer.body;
        return answer.json.value("reason", "");
    }

    std::vector<PipeLine> board() const { return parse_pipe(server_->pipe()->body); }

    // Members are destroyed in reverse order: the server goes before the host it runs on, and the
    // workers, whose program the server was given, go last.
    FakeWorkers workers_;
    std::unique_ptr<BackendHost> host_;
    std::unique_ptr<TestServer> server_;
};

TEST_P(RunRequestsTest, TicketsAreFreshOneUseTokensWithSeedsForTwoHours) {
    std::set<std::string> tokens;
    std::set<std::uint64_t> seeds;
    for (int i = 0; i < 20; ++i) {
        const Ticket ticket = start(*server_);
        EXPECT_EQ(ticket.token.size(), 64u);
        EXPECT_EQ(ticket.token.find_first_not_of("0123456789abcdef"), std::string::npos);
        // The test server's clock stands at 1,700,000,000 seconds, and 7200 seconds are the two
        // hours.
        EXPECT_EQ(ticket.expires_at, 1'700'000'000 + 7200);
        tokens.insert(ticket.token);
        seeds.insert(ticket.seed);
    }
    // A repeated token or seed would make its set smaller than 20.
    EXPECT_EQ(tokens.size(), 20u);
    EXPECT_EQ(seeds.size(), 20u);

    httplib::Client client = server_->client();
    // The read code is known to the board but may not start runs, hence 403. Below, the write code
    // with a GET is the wrong method, hence 405.
    EXPECT_EQ(
        client.Post("/lb/" + server_->codes().read_code + "/runs/start", "", "text/plain")->status,
        403);
    EXPECT_EQ(server_->get("/lb/" + server_->codes().write_code + "/runs")->status, 405);
    // The board's other requests still take no body and no POST.
    EXPECT_EQ(
        client.Post("/lb/" + server_->codes().write_code + "/add/a/1", "x", "text/plain")->status,
        405);
}

TEST_P(RunRequestsTest, AVerifiedRunLetsItsScoreOnTheBoardWithItsMark) {
    EXPECT_EQ(server_->add("alice", 1200)->status, 422);  // no run yet
    const Ticket ticket = start(*server_);
    const std::string recording = fake_recording(run_on(ticket));
    // A run may not last longer than the time since its ticket was issued, so the clock has to
    // move before the upload.
    server_->advance_clock(std::chrono::seconds(61));
    const Answer verified = upload("alice", recording);
    ASSERT_EQ(verified.status, 200) << verified.body;
    EXPECT_EQ(verified.json,
              nlohmann::json::parse(
                  R"({"verified": true, "score": 1200, "stars": 3, "offline": false})"));

    // The verified score is an upper bound: 1201 is one too many, while 1000 and then 1200 are
    // both taken.
    const httplib::Result too_high = server_->add("alice", 1201);
    EXPECT_EQ(too_high->status, 422);
    EXPECT_NE(too_high->body.find("upload the run first"), std::string::npos);
    EXPECT_EQ(server_->add("alice", 1000)->status, 200);
    EXPECT_EQ(server_->add("alice", 1200)->status, 200);
    EXPECT_EQ(server_->add("bob", 100)->status, 422);  // a run is its own name's only
    const std::vector<PipeLine> lines = board();
    // Alice's two adds leave a single line with the better score, and bob's refused add leaves
    // none.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].score, 1200);
    // The mark is the seventh field, at index 6.
    ASSERT_EQ(lines[0].fields.size(), 7u);
    EXPECT_EQ(lines[0].fields[6], "verified");

    const httplib::Result run = server_->download_run("alice");
    ASSERT_EQ(run->status, 200);
    // The download must give back the uploaded bytes unchanged.
    EXPECT_EQ(run->body, recording);
    EXPECT_EQ(run->get_header_value("Content-Type"), "application/octet-stream");
    EXPECT_EQ(server_->download_run("bob")->status, 404);
    // The code that allows uploading does not allow fetching a recording.
    EXPECT_EQ(server_->get("/lb/" + server_->codes().write_code + "/runs/alice")->status, 403);

    // Once only: the same file again, and another file on the same ticket.
    EXPECT_EQ(reason(upload("alice", recording)), "this recording was accepted before");
    // The tag changes the file's bytes, so the ticket is what refuses it. The identical file above
    // is on a used ticket too, yet is reported as accepted before, so the check for a known
    // recording has to come ahead of the ticket's.
    FakeRun again = run_on(ticket, 1500);
    again.tag = "another file";
    EXPECT_EQ(reason(upload("alice", fake_recording(again))), "the run's ticket was used already");
}

TEST_P(RunRequestsTest, RefusesRunsThatDoNotHoldAndLeavesTheirTicketFree) {
    const Ticket ticket = start(*server_);
    // Fixes the time that a run on this ticket may claim at 90 seconds, so the 95 seconds below
    // are too many.
    server_->advance_clock(std::chrono::seconds(90));
    struct Case {
        const char* what;
        FakeRun run;
        const char* reason;
    };
    FakeRun other_seed = run_on(ticket);
    // Flips only the top bit, which a comparison that lost the high end of the seed would miss.
    other_seed.seed ^= 0x8000'0000'0000'0000ull;
    FakeRun unknown = run_on(ticket);
    // Has the length and the letters of a real token, so only looking it up can show that it was
    // never handed out.
    unknown.ticket = std::string(64, 'a');
    FakeRun long_frame = run_on(ticket);
    long_frame.longest_frame = 0.4;
    FakeRun too_long = run_on(ticket);
    too_long.seconds = 95;
    FakeRun differs = run_on(ticket);
    differs.outcome = "differs";
    FakeRun damaged = run_on(ticket);
    damaged.outcome = "bad";
    const Case cases[] = {
        {"another seed", other_seed, "the run's seed is not its ticket's"},
        {"an unknown ticket", unknown, "the run's ticket is not one this board handed out"},
        {"a long frame", long_frame, "a frame time of 0.4 s is over the game's cap of 1/3 s"},
        {"too much time", too_long, "add up to 95.0 s, more than the 90.0 s"},
        {"other hashes", differs, "its state differs at frame 120"},
        {"a damaged file", damaged, "the recording is damaged"},
    };
    // The cases share one ticket, so each also shows that the refusal before it did not use the
    // ticket up; otherwise the reason would be the used ticket.
    for (const Case& c : cases) {
        const std::string refusal = reason(upload("carol", fake_recording(c.run)));
        EXPECT_NE(refusal.find(c.reason), std::string::npos) << c.what << ": " << refusal;
    }
    // After six refusals the ticket still carries a good run.
    EXPECT_EQ(upload("carol", fake_recording(run_on(ticket))).status, 200);

    // A ticket past its two hours.
    const Ticket late = start(*server_);
    // Moves to exactly the expiry time, which already counts as expired.
    server_->advance_clock(std::chrono::hours(2));
    EXPECT_EQ(reason(upload("carol", fake_recording(run_on(late)))),
              "the run's ticket has expired");
}

TEST_P(RunRequestsTest, AnOfflineRunIsVerifiedAndMarkedOffline) {
    // A fake run is offline unless it is given a ticket. This one is uploaded without moving the
    // clock, although it claims an hour.
    FakeRun offline;
    offline.seed = 7;
    offline.seconds = 3600;  // no ticket to measure its time against
    const Answer answer = upload("dora", fake_recording(offline));
    ASSERT_EQ(answer.status, 200) << answer.body;
    EXPECT_EQ(answer.json.at("offline"), true);
    EXPECT_EQ(server_->add("dora", 1200)->status, 200);
    EXPECT_EQ(board().at(0).fields.at(6), "offline");
    // There is no ticket to use up here, so only the memory of the recording itself stops a second
    // upload.
    EXPECT_EQ(reason(upload("dora", fake_recording(offline))),
              "this recording was accepted before");
}

TEST_P(RunRequestsTest, RefusesBadUploadRequests) {
    // A recording that would be accepted, so each status below comes from the request around it
    // and not from the run.
    const std::string recording = fake_recording({});
    httplib::Client client = server_->client();
    const std::string write = "/lb/" + server_->codes().write_code;
    // %7C decodes to a bar, which a name may not hold, and %zz is no valid escape. A missing,
    // empty or repeated name and an empty body are refused as bad requests too, while a longer
    // path is simply not found.
    const struct {
        std::string path;
        std::string body;
        int status;
    } cases[] = {
        {"/lb/" + server_->codes().read_code + "/runs?name=eve", recording, 403},
        {write + "/runs", recording, 400},
        {write + "/runs?name=", recording, 400},
        {write + "/runs?name=a%7Cb", recording, 400},
        {write + "/runs?name=a%zz", recording, 400},
        {write + "/runs?name=a&name=b", recording, 400},
        {write + "/runs?name=eve", "", 400},
        {write + "/runs/x/y", recording, 404},
    };
    for (const auto& c : cases) {
        const httplib::Result answer = client.Post(c.path, c.body, "application/octet-stream");
        ASSERT_TRUE(answer) << c.path;
        EXPECT_EQ(answer->status, c.status) << c.path << ": " << answer->body;
    }
}

TEST_P(RunRequestsTest, OnlyTheUploadTakesBodiesUpToFourMegabytes) {
    // The stand-in worker reports what it reads: a large file of no report is refused, which
    // shows it was read whole and handed on.
    const std::size_t largest = 4 * 1024 * 1024;
    // Exactly 4,194,304 bytes are still within the limit: the answer is 422 for the content, not
    // 413 for the size.
    EXPECT_EQ(upload("frank", std::string(largest, 'x')).status, 422);
    // Longer ones are refused on their declared length, before any of the body is sent; and
    // every other request keeps its limit of 16 KiB.
    const std::string upload_path = "/lb/" + server_->codes().write_code + "/runs?name=frank";
    // Each path is paired with one byte more than it allows: 4,194,305 for the upload and 16,385
    // for the login.
    for (const auto& [path, length] :
         {std::pair{upload_path, largest + 1},
          std::pair{std::string("/social/login"), std::size_t{16 * 1024 + 1}}}) {
        // A raw client can send the headers and then stop, which shows that the refusal does not
        // wait for the body.
        RawClient client(server_->port());
        ASSERT_TRUE(client.send("POST " + path + " HTTP/1.1\r\nHost: x\r\nContent-Length: " +
                                std::to_string(length) + "\r\n\r\n"));
        const std::optional<RawClient::Answer> answer = client.read_answer();
        ASSERT_TRUE(answer) << path;
        EXPECT_EQ(answer->status, 413) << path;
    }
    RawClient client(server_->port());
    ASSERT_TRUE(client.send("POST " + upload_path + " HTTP/1.1\r\nHost: x\r\nContent-Length: " +
                            std::to_string(largest) + "\r\n\r\n"));
    // The largest allowed length gets no early answer. An empty result after 200 ms is the success
    // here, since the server is still waiting for the bytes.
    EXPECT_FALSE(client.read_answer(std::chrono::milliseconds(200)));  // waits for the body
}

TEST_P(RunRequestsTest, ClearingAndDeletingEntriesTakeTheirRunsAlong) {
    for (const char* name : {"gus", "hal"}) {
        FakeRun offline;
        // Without a tag of its own, hal's file would equal gus's and be refused as accepted
        // before.
        offline.tag = name;
        ASSERT_EQ(upload(name, fake_recording(offline)).status, 200);
        ASSERT_EQ(server_->add(name, 1200)->status, 200);
    }
    // Removing one entry must leave the other's recording in place, so hal is checked before the
    // board is cleared.
    EXPECT_EQ(server_->remove("gus")->status, 200);
    EXPECT_EQ(server_->download_run("gus")->status, 404);
    EXPECT_EQ(server_->download_run("hal")->status, 200);
    EXPECT_EQ(server_->clear()->status, 200);
    EXPECT_EQ(server_->download_run("hal")->status, 404);
    // The verified score went with the recording, so the same add that worked before now needs a
    // new run.
    EXPECT_EQ(server_->add("hal", 1200)->status, 422);
}

TEST_P(RunRequestsTest, TwoServersOnOneStoreUseATicketOnceOnly) {
    if (GetParam() != Backend::redis) GTEST_SKIP() << "a SQLite board is served by one server";
    TestServerOptions second = options();
    TestServer other(*host_, second);
    const Ticket ticket = start(*server_);
    // Each server has its own clock. If the second one stayed behind, it would see no time passed
    // since the ticket was issued and refuse the run as too long.
    server_->advance_clock(std::chrono::seconds(70));
    other.advance_clock(std::chrono::seconds(70));
    // The ticket was issued by one server and is used through the other, so it has to live in the
    // shared store and not in a server's memory.
    EXPECT_EQ(upload("ivy", fake_recording(run_on(ticket)), &other).status, 200);
    FakeRun again = run_on(ticket);
    // A new tag again, so that the used ticket is the reason given and not the known recording.
    // Both servers must give that reason, whichever of them took the first run.
    again.tag = "again";
    EXPECT_EQ(reason(upload("ivy", fake_recording(again))), "the run's ticket was used already");
    EXPECT_EQ(reason(upload("ivy", fake_recording(again), &other)),
              "the run's ticket was used already");
    // The mark shows on both servers' boards.
    ASSERT_EQ(other.add("ivy", 1200)->status, 200);
    EXPECT_EQ(parse_pipe(server_->pipe()->body).at(0).fields.at(6), "verified");
}

// Turns off only the rule that adds need a run; the worker stays, so uploads are still verified.
class UnverifiedBoardTest : public RunRequestsTest {
protected:
    TestServerOptions options() const override {
        TestServerOptions open = RunRequestsTest::options();
        open.verified_adds = false;
        return open;
    }
};

TEST_P(UnverifiedBoardTest, AddsLandAsTheyComeAndVerifiedRunsAreStillMarked) {
    // No run stands behind this score, and it still lands, with an empty mark below.
    EXPECT_EQ(server_->add("plain", 5000)->status, 200);
    ASSERT_EQ(upload("proven", fake_recording({})).status, 200);
    EXPECT_EQ(server_->add("proven", 1200)->status, 200);
    const std::vector<PipeLine> lines = board();
    ASSERT_EQ(lines.size(), 2u);
    // The board lists the higher score first: 5000 for plain, then 1200 for proven.
    EXPECT_EQ(lines[0].fields.at(6), "");
    EXPECT_EQ(lines[1].fields.at(6), "offline");
    // A better score than the run's loses the mark.
    EXPECT_EQ(server_->add("proven", 1300)->status, 200);
    // The mark belongs to the score and not to the name: 1300 is above the 1200 that the run
    // proved. The line is still second, behind 5000.
    EXPECT_EQ(board().at(1).fields.at(6), "");
}

// The tests connect from this machine, so pacing has to be switched on for loopback clients before
// any limit can be seen.
class PacedRunsTest : public RunRequestsTest {
protected:
    TestServerOptions options() const override {
        TestServerOptions paced = RunRequestsTest::options();
        paced.pacing.pace_loopback = true;
        return paced;
    }
};

TEST_P(PacedRunsTest, TicketsAndUploadsArePacedLikeAdds) {
    int tickets = 0, refused = 0;
    for (int i = 0; i < 30; ++i) {
        const httplib::Result answer = server_->start_run();
        ASSERT_TRUE(answer);
        if (answer->status == 200) ++tickets;
        if (answer->status == 429) {
            ++refused;
            EXPECT_EQ(answer->get_header_value("Retry-After"), "1");
        }
    }
    // The burst is 20, so 20 of the 30 requests pass and 10 are refused. The two counts add up to
    // 30, so no other status came back.
    EXPECT_EQ(tickets, 20);
    EXPECT_EQ(refused, 10);
    // Uploads have a bucket of their own: the tickets did not use it up.
    EXPECT_EQ(upload("jo", fake_recording({})).status, 200);
}

// One slow worker and one waiting place leave room for two uploads at a time, so four sent
// together overflow it.
class BusyVerifierTest : public RunRequestsTest {
protected:
    TestServerOptions options() const override {
        TestServerOptions busy = RunRequestsTest::options();
        busy.verifier.worker_program = workers_.slow_echo();
        busy.verifier.workers = 1;
        busy.verifier.queue = 1;
        return busy;
    }
};

TEST_P(BusyVerifierTest, AFullQueueIsAnswered503WithRetryAfter) {
    std::vector<std::future<httplib::Result>> uploads;
    for (int i = 0; i < 4; ++i) {
        // Each upload gets its own tag, so none is refused as a recording that is already known.
        FakeRun run;
        run.tag = std::to_string(i);
        // The launch policy gives each upload its own thread; without it the calls might run one
        // after another inside get() and never fill the queue. The run is captured by value
        // because the loop variable ends before the thread does.
        uploads.push_back(std::async(std::launch::async, [this, run] {
            return server_->upload_run("kim", fake_recording(run));
        }));
    }
    // A multiset keeps repeated statuses, so they can be counted whatever order the uploads end
    // in.
    std::multiset<int> statuses;
    for (auto& upload : uploads) {
        const httplib::Result answer = upload.get();
        ASSERT_TRUE(answer);
        statuses.insert(answer->status);
        if (answer->status == 503) {
            EXPECT_EQ(answer->get_header_value("Retry-After"), "5");
        }
    }
    // One flies, one waits, the others are told to come back; the board answers meanwhile.
    EXPECT_GE(statuses.count(503), 1u);
    // Only lower bounds are checked, because timing decides how many uploads arrive while both
    // places are taken.
    EXPECT_GE(statuses.count(200), 1u);
    EXPECT_EQ(server_->pipe()->status, 200);
}

// Uses a worker that goes on computing, so only the limit on its CPU time can end it.
class CappedVerifierTest : public RunRequestsTest {
protected:
    TestServerOptions options() const override {
        TestServerOptions capped = RunRequestsTest::options();
        capped.verifier.worker_program = workers_.spinner();
        return capped;
    }
};

TEST_P(CappedVerifierTest, AWorkerPastItsCpuTimeIsStoppedAndTheRunRefused) {
    // reason() expects a 422, so running over the limit counts against the run and is not reported
    // as a server error.
    EXPECT_EQ(reason(upload("lee", fake_recording({}))),
              "the run took more computing time than a run of its length may");
}

// The path has a word that can be searched for, so the test can tell whether it reached the
// client, the log or both.
class MissingWorkerTest : public RunRequestsTest {
protected:
    TestServerOptions options() const override {
        TestServerOptions missing = RunRequestsTest::options();
        missing.verifier.worker_program = "/nonexistent/spaceshooter-online";
        return missing;
    }
};

TEST_P(MissingWorkerTest, AWorkerThatCannotStartIsTheServersFaultAndLoggedNotShown) {
    const Answer answer = upload("max", fake_recording({}));
    EXPECT_EQ(answer.status, 500);
    EXPECT_EQ(answer.body.find("nonexistent"), std::string::npos) << answer.body;
    bool logged = false;
    for (const std::string& line : server_->log_lines()) {
        // Both parts must stand in the same entry: the 500 of this request and the program that
        // could not be started.
        logged = logged || (line.find(" 500 ") != std::string::npos &&
                            line.find("/nonexistent/spaceshooter-online") != std::string::npos);
    }
    EXPECT_TRUE(logged);
}

// Names the test variants after their backend instead of by number. GoogleTest accepts only
// letters, digits and underscores here, and the names must differ within a suite.
std::string backend_label(const ::testing::TestParamInfo<Backend>& info) {
    return backend_name(info.param);
}

// An instantiation covers only the suite it names, so each derived fixture needs its own; without
// one its tests would not run. This suite and the next run on both backends, the later ones on
// SQLite alone.
INSTANTIATE_TEST_SUITE_P(Backends, RunRequestsTest,
                         ::testing::Values(Backend::sqlite, Backend::redis), backend_label);
INSTANTIATE_TEST_SUITE_P(Backends, UnverifiedBoardTest,
                         ::testing::Values(Backend::sqlite, Backend::redis), backend_label);
INSTANTIATE_TEST_SUITE_P(Backends, PacedRunsTest, ::testing::Values(Backend::sqlite),
                         backend_label);
INSTANTIATE_TEST_SUITE_P(Backends, BusyVerifierTest, ::testing::Values(Backend::sqlite),
                         backend_label);
INSTANTIATE_TEST_SUITE_P(Backends, CappedVerifierTest, ::testing::Values(Backend::sqlite),
                         backend_label);
INSTANTIATE_TEST_SUITE_P(Backends, MissingWorkerTest, ::testing::Values(Backend::sqlite),
                         backend_label);

}  // namespace
}  // namespace online::test
