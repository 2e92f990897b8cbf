// Tickets, recording digests and verified runs in both stores, as one or two servers see them.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "support/test_server.h"

namespace online::test {
namespace {

// Runs against a fresh BackendHost per test and backend. store_ is declared after host_, so it is
// destroyed first and the store does not outlive its host.
class RunStoreTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        // A skip in SetUp keeps gtest from running the test body, so no test touches the null
        // store_ of an unavailable backend.
        if (const std::string why = BackendHost::unavailable_reason(GetParam()); !why.empty()) {
            GTEST_SKIP() << why;
        }
        host_ = std::make_unique<BackendHost>(GetParam());
        store_ = host_->open();
    }

    // Stars follow from the score by integer division, so run_of(800) has 8 stars and run_of(250)
    // has 2.
    static VerifiedRun run_of(std::int32_t score, RunProof proof = RunProof::ticket) {
        VerifiedRun run;
        run.score = score;
        run.stars = score / 100;
        run.proof = proof;
        run.verified_at = 1'700'000'000;
        // The explicit length of 11 keeps the embedded NUL; without it the text would end at
        // "rec". A store that handles recordings as C strings then fails the comparisons with
        // run_of(...).recording.
        run.recording = std::string("rec\0ording ", 11) + std::to_string(score);
        return run;
    }

    void save(std::string_view token_hash, std::uint64_t seed = 42) {
        store_->save_ticket(token_hash, {seed, kNowMs, kNowMs + 7'200'000, false}, kNowMs);
    }

    // The same instant as verified_at in run_of, but in milliseconds; tickets from save() expire
    // 7,200,000 ms, or two hours, later.
    static constexpr std::int64_t kNowMs = 1'700'000'000'000;
    std::unique_ptr<BackendHost> host_;
    std::unique_ptr<Storage> store_;
};

TEST_P(RunStoreTest, KeepsTicketsAndTakesEachOnce) {
    // ~0ull does not fit a signed 64-bit integer, which is what SQLite stores, so the seed must
    // survive a conversion both ways.
    save("hash-a", ~0ull);
    EXPECT_FALSE(store_->find_ticket("hash-b"));
    std::optional<StoredTicket> ticket = store_->find_ticket("hash-a");
    ASSERT_TRUE(ticket);
    EXPECT_EQ(ticket->seed, ~0ull);  // the whole 64 bits
    EXPECT_EQ(ticket->issued_at_ms, kNowMs);
    EXPECT_EQ(ticket->expires_at_ms, kNowMs + 7'200'000);
    EXPECT_FALSE(ticket->used);

    EXPECT_EQ(store_->accept_run("hash-a", "digest-1", "alice", run_of(500)),
              AcceptOutcome::accepted);
    EXPECT_TRUE(store_->find_ticket("hash-a")->used);
    EXPECT_TRUE(store_->knows_recording("digest-1"));
    // The same recording again (its answer was lost) is accepted again, changing nothing;
    // another recording on the same ticket is not.
    EXPECT_EQ(store_->accept_run("hash-a", "digest-1", "alice", run_of(500)),
              AcceptOutcome::accepted);
    EXPECT_EQ(store_->accept_run("hash-a", "digest-2", "alice", run_of(900)),
              AcceptOutcome::ticket_used);
    EXPECT_EQ(store_->accept_run("hash-z", "digest-3", "alice", run_of(900)),
              AcceptOutcome::ticket_missing);
    EXPECT_FALSE(store_->knows_recording("digest-2"));
    // Still 500: the refused 900-point runs left neither a digest nor a better score behind.
    EXPECT_EQ(store_->verified_run("alice", false)->score, 500);
}

TEST_P(RunStoreTest, AcceptsARecordingOnceAndKeepsEachNamesBestRun) {
    // An empty token hash means a run without a ticket, so nothing has to be saved first.
    EXPECT_EQ(store_->accept_run("", "offline-1", "bob", run_of(300, RunProof::offline)),
              AcceptOutcome::accepted);
    EXPECT_EQ(store_->accept_run("", "offline-1", "carol", run_of(300, RunProof::offline)),
              AcceptOutcome::already_known);
    save("hash-b");
    // The digest is known from a run without this ticket, so a valid unused ticket does not help.
    // Only a repeat on the ticket that first brought the digest counts as accepted.
    EXPECT_EQ(store_->accept_run("hash-b", "offline-1", "bob", run_of(300)),
              AcceptOutcome::already_known);
    EXPECT_FALSE(store_->find_ticket("hash-b")->used);  // a refused run leaves its ticket
    EXPECT_FALSE(store_->verified_run("carol", false));

    EXPECT_EQ(store_->accept_run("hash-b", "ticketed-2", "bob", run_of(800)),
              AcceptOutcome::accepted);
    EXPECT_EQ(store_->accept_run("", "offline-3", "bob", run_of(700, RunProof::offline)),
              AcceptOutcome::accepted);  // kept as accepted, but not bob's best
    const std::optional<VerifiedRun> best = store_->verified_run("bob", true);
    ASSERT_TRUE(best);
    EXPECT_EQ(best->score, 800);
    EXPECT_EQ(best->stars, 8);
    EXPECT_EQ(best->proof, RunProof::ticket);
    EXPECT_EQ(best->recording, run_of(800).recording);
    // The second argument asks for the recording's bytes; with false the run comes back without
    // them.
    EXPECT_TRUE(store_->verified_run("bob", false)->recording.empty());
}

TEST_P(RunStoreTest, TheBoardMarksEntriesTheirRunsReachAndForgetsRunsWithTheirEntries) {
    // Scores fall from 500 to 200, which fixes the order of the entries checked by index below.
    store_->submit_score("verified", 500, 1, 100);
    store_->submit_score("offline", 400, 1, 100);
    store_->submit_score("beyond", 300, 1, 100);
    store_->submit_score("plain", 200, 1, 100);
    save("t1");
    const std::uint64_t before = store_->board_version();
    store_->accept_run("t1", "d1", "verified", run_of(500));
    EXPECT_GT(store_->board_version(), before);  // the cached board must show the mark
    // A run marks an entry when it reaches the entry's score: 450 covers 400 here, while 250 falls
    // short of 300 on the next line.
    store_->accept_run("", "d2", "offline", run_of(450, RunProof::offline));
    store_->accept_run("", "d3", "beyond", run_of(250, RunProof::offline));  // below its entry
    const BoardSnapshot board = store_->top_entries(10);
    ASSERT_EQ(board.entries.size(), 4u);
    EXPECT_EQ(board.entries[0].proof, RunProof::ticket);
    EXPECT_EQ(board.entries[1].proof, RunProof::offline);
    EXPECT_EQ(board.entries[2].proof, RunProof::none);
    EXPECT_EQ(board.entries[3].proof, RunProof::none);

    EXPECT_TRUE(store_->remove_entry("verified"));
    EXPECT_FALSE(store_->verified_run("verified", false));
    EXPECT_TRUE(store_->verified_run("offline", false));
    store_->clear_board();
    EXPECT_FALSE(store_->verified_run("offline", false));
    EXPECT_TRUE(store_->knows_recording("d2"));  // a recording is accepted once, ever
}

TEST_P(RunStoreTest, TwoServersOnOneStoreTakeATicketOnceOnly) {
    const std::unique_ptr<Storage> other = host_->open();
    if (GetParam() == Backend::sqlite) GTEST_SKIP() << "a SQLite board is served by one server";
    save("shared");
    ASSERT_TRUE(other->find_ticket("shared"));
    std::atomic<int> accepted{0};
    std::vector<std::thread> racers;
    for (int i = 0; i < 8; ++i) {
        racers.emplace_back([&, i] {
            Storage& store = i % 2 == 0 ? *store_ : *other;
            // Digests differ per thread, so the ticket alone decides. With a shared digest the
            // losers would look like repeats of the winner and be accepted too.
            const std::string digest = "digest-" + std::to_string(i);
            if (store.accept_run("shared", digest, "racer", run_of(100 + i)) ==
                AcceptOutcome::accepted) {
                ++accepted;
            }
        });
    }
    // Joining comes before the count is read and before the locals captured by reference go away.
    for (std::thread& racer : racers) racer.join();
    EXPECT_EQ(accepted.load(), 1);
}

TEST_P(RunStoreTest, KeepsEverythingAcrossARestart) {
    save("kept");
    store_->accept_run("kept", "d", "dora", run_of(600));
    // The old store is closed before the new one opens, so the answers below must come from the
    // backend and not from the old object's memory.
    store_.reset();
    store_ = host_->open();
    EXPECT_TRUE(store_->find_ticket("kept")->used);
    EXPECT_TRUE(store_->knows_recording("d"));
    EXPECT_EQ(store_->verified_run("dora", true)->recording, run_of(600).recording);
}

INSTANTIATE_TEST_SUITE_P(Backends, RunStoreTest, ::testing::Values(Backend::sqlite, Backend::redis),
                         [](const auto& info) { return backend_name(info.param); });

}  // namespace
}  // namespace online::test
