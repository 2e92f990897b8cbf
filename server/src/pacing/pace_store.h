#pragma once

#include <cstdint>
#include <string_view>

namespace online {

// A token bucket: `burst` tokens at most, refilled at `per_second`; each paced request takes one.
struct BucketRule {
    double per_second = 1;
    double burst = 20;
};

// Attempts counted in a window: once `attempts` have been counted within `window_ms` of the
// first, the key is paused for `pause_ms`, doubling with every further pause (up to
// `longest_pause_ms`) until the key has been quiet for `memory_ms`.
struct AttemptRule {
    int attempts = 5;
    std::int64_t window_ms = 600'000;
    std::int64_t pause_ms = 60'000;
    std::int64_t longest_pause_ms = 3'600'000;
    std::int64_t memory_ms = 86'400'000;
};

// Where the state of the pacing lives: in the server's memory, or in Redis so that several
// servers on one Redis pace a client together. Keys are short printable texts; times are the
// caller's clock in milliseconds. Implementations are safe to call from many threads and
// forget idle keys by themselves.
class PaceStore {
public:
    virtual ~PaceStore() = default;

    // Takes a token from the bucket of `key`; false when it is empty.
    virtual bool take_token(std::string_view key, const BucketRule& rule, std::int64_t now_ms) = 0;

    // Counts an attempt for `key` unless the key is paused: the milliseconds it stays paused,
    // or 0 when the attempt was counted (and may go ahead).
    virtual std::int64_t count_attempt(std::string_view key, const AttemptRule& rule,
                                       std::int64_t now_ms) = 0;
    // Takes back one counted attempt (it turned out to be a success), or, with `forget_all`,
    // everything `key` had counted, its pause included.
    virtual void uncount_attempt(std::string_view key, bool forget_all) = 0;
};

}  // namespace online
