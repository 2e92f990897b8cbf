// The pacing of clients: who may go unpaced, and the rules as the in-memory store keeps them
// (the HTTP tests run the same rules on both stores).
#include <gtest/gtest.h>

#include "pacing/client_pacing.h"
#include "pacing/memory_pace_store.h"

namespace online {
namespace {

// Clients as the connection layer names them (address_group): only this machine's own may
// go unpaced, and only when the operator says so.
TEST(ClientPacing, OnlyThisMachineMayGoUnpaced) {
    for (const bool pace_loopback : {true, false}) {
        MemoryPaceStore store;
        PacingLimits limits;
        limits.add_burst = 2;
        limits.pace_loopback = pace_loopback;
        ClientPacing pacing(store, limits, [] { return std::int64_t{0}; });
        for (const char* client : {"127.0.0.1", "127.9.9.9", "::/64", "192.0.2.7",
                                   "2001:db8:1:2::/64", "10.127.0.1", ""}) {
            SCOPED_TRACE(std::string(client) + (pace_loopback ? " paced" : " unpaced"));
            int allowed = 0;
            for (int i = 0; i < 5; ++i) allowed += pacing.allow("add", client);
            const bool local = ClientPacing::on_this_machine(client);
            EXPECT_EQ(allowed, local && !pace_loopback ? 5 : 2);
        }
    }
}

TEST(MemoryPaceStore, ABucketGivesItsBurstThenRefillsAtItsRate) {
    MemoryPaceStore store;
    const BucketRule rule{2, 5};  // two a second, five at once
    int taken = 0;
    for (int i = 0; i < 50; ++i) taken += store.take_token("a", rule, 1000);
    EXPECT_EQ(taken, 5);
    EXPECT_TRUE(store.take_token("b", rule, 1000));  // another key has its own bucket
    EXPECT_FALSE(store.take_token("a", rule, 1400));
    EXPECT_TRUE(store.take_token("a", rule, 1500));  // half a second: one more
    EXPECT_FALSE(store.take_token("a", rule, 1500));
    taken = 0;
    for (int i = 0; i < 50; ++i) taken += store.take_token("a", rule, 100'000);
    EXPECT_EQ(taken, 5);  // a long rest refills up to the burst, no further
    EXPECT_FALSE(store.take_token("a", rule, 90'000));  // a clock that went back gives nothing
}

TEST(MemoryPaceStore, AttemptsPauseAKeyForLongerEachTime) {
    MemoryPaceStore store;
    AttemptRule rule;
    rule.attempts = 3;
    rule.window_ms = 10'000;
    rule.pause_ms = 1000;
    rule.longest_pause_ms = 3000;
    rule.memory_ms = 100'000;
    std::int64_t now = 0;
    const auto three = [&] {
        for (int i = 0; i < 3; ++i) EXPECT_EQ(store.count_attempt("k", rule, now), 0);
    };
    three();
    EXPECT_EQ(store.count_attempt("k", rule, now), 1000);
    EXPECT_EQ(store.count_attempt("k", rule, now += 400), 600);
    now += 600;
    three();
    EXPECT_EQ(store.count_attempt("k", rule, now), 2000);  // doubled
    now += 2000;
    three();
    EXPECT_EQ(store.count_attempt("k", rule, now), 3000);  // at most the longest
    now += 3000;
    three();
    EXPECT_EQ(store.count_attempt("k", rule, now), 3000);

    // Attempts spread wider than the window never pause; a long quiet time forgets the pauses.
    now += 3000;
    for (int i = 0; i < 10; ++i) EXPECT_EQ(store.count_attempt("k", rule, now += 6000), 0);
    now += 100'000;
    three();
    EXPECT_EQ(store.count_attempt("k", rule, now), 1000);
}

TEST(MemoryPaceStore, TakingBackAttempts) {
    MemoryPaceStore store;
    AttemptRule rule;
    rule.attempts = 2;
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(store.count_attempt("k", rule, 0), 0);
        store.uncount_attempt("k", false);  // a success counts nothing
    }
    EXPECT_EQ(store.count_attempt("k", rule, 0), 0);
    EXPECT_EQ(store.count_attempt("k", rule, 0), 0);
    EXPECT_GT(store.count_attempt("k", rule, 0), 0);
    store.uncount_attempt("k", true);  // forgets the pause too
    EXPECT_EQ(store.count_attempt("k", rule, 0), 0);
}

// Idle keys are dropped as the tables grow; a key whose limit still binds must not be, or a
// flood of other clients would refill it.
TEST(MemoryPaceStore, SweepingIdleKeysKeepsTheOnesThatStillBind) {
    MemoryPaceStore store;
    const BucketRule rule{1, 2};
    EXPECT_TRUE(store.take_token("x", rule, 0));
    EXPECT_TRUE(store.take_token("x", rule, 0));
    AttemptRule attempts;
    attempts.attempts = 1;
    EXPECT_EQ(store.count_attempt("guesser", attempts, 0), 0);
    for (int i = 0; i < 50'000; ++i) store.take_token("other" + std::to_string(i), rule, 1000);
    EXPECT_TRUE(store.take_token("x", rule, 1000));  // one refilled in the second since
    EXPECT_FALSE(store.take_token("x", rule, 1000));
    EXPECT_GT(store.count_attempt("guesser", attempts, 1000), 0);
}

}  // namespace
}  // namespace online
