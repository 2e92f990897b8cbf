#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

#include "pacing/pace_store.h"

namespace online {

// Pacing state in this process's memory (the SQLite store's: one server on one file). Keys
// that have nothing left to remember are dropped as the tables grow, so a flood of clients
// costs memory only while their limits still bind.
class MemoryPaceStore final : public PaceStore {
public:
    bool take_token(std::string_view key, const BucketRule& rule, std::int64_t now_ms) override;
    std::int64_t count_attempt(std::string_view key, const AttemptRule& rule,
                               std::int64_t now_ms) override;
    void uncount_attempt(std::string_view key, bool forget_all) override;

private:
    struct Bucket {
        double tokens = 0;
        std::int64_t at = 0;
        std::int64_t full_at = 0;  // from then on the bucket is as good as new
    };
    struct Attempts {
        int count = 0;
        std::int64_t since = 0;  // the first attempt of the window
        int pauses = 0;
        std::int64_t last_pause = 0;
        std::int64_t paused_until = 0;
        std::int64_t forget_at = 0;  // from then on nothing is left to remember
    };

    void sweep(std::int64_t now_ms);

    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
    std::unordered_map<std::string, Attempts> attempts_;
    std::size_t sweep_above_ = 1024;
};

}  // namespace online
