// The pacing of clients: the keys clients are paced by, and the rules as the in-memory store
// keeps them (the HTTP tests run the same rules on both stores).
#include <gtest/gtest.h>

#include "pacing/client_key.h"
#include "pacing/memory_pace_store.h"

namespace online {
namespace {

TEST(ClientKey, AnIPv4AddressOrAnIPv6Slash64PrefixIsOneClient) {
    struct Case {
        std::string address;
        std::string key;
        bool loopback;
    };
    const std::vector<Case> cases = {
        {"192.0.2.7", "192.0.2.7", false},
        {"::ffff:192.0.2.7", "192.0.2.7", false},  // IPv4 written as IPv6
        {"127.0.0.5", "127.0.0.5", true},
        {"::ffff:127.0.0.1", "127.0.0.1", true},
        {"2001:db8:1:2:aaaa::1", "2001:db8:1:2::/64", false},
        {"2001:db8:1:2:ffff:ffff:ffff:ffff", "2001:db8:1:2::/64", false},  // same household
        {"2001:db8:1:3::1", "2001:db8:1:3::/64", false},                   // the next one
        {"[2001:db8:1:2::9]", "2001:db8:1:2::/64", false},
        {"fe80::1%eth0", "fe80:0:0:0::/64", false},
        {"::1", "0:0:0:0::/64", true},
        {"", "unknown", false},
        {"not an address", "unknown", false},
        {"1.2.3.4.5", "unknown", false},
        {std::string(300, '1'), "unknown", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(client_key(c.address), c.key);
        EXPECT_EQ(is_loopback_address(c.address), c.loopback);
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
