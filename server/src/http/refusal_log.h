#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace online {

// Refused requests (a client paced, a login refused) are logged once per client and minute:
// the first one of a minute is written as usual, the rest of that minute only counted, and the
// count is written when the minute is over, so a flood of refusals costs a few lines.
class RefusalLog {
public:
    using Clock = std::chrono::steady_clock;

    // True when this refusal is to be logged; false when it was counted instead.
    bool admit(const std::string& client, Clock::time_point now);

    // The counts of the minutes that are over (all of them with `everything`), as log texts
    // ("client 192.0.2.7: 41 more refused requests in the minute after the one logged").
    std::vector<std::string> summaries(Clock::time_point now, bool everything = false);

private:
    struct Minute {
        Clock::time_point started;
        std::size_t suppressed = 0;
    };
    static constexpr std::chrono::seconds kMinute{60};
    // Clients tracked at once; beyond them, refusals are counted together.
    static constexpr std::size_t kMaxClients = 10'000;

    std::mutex mutex_;
    std::unordered_map<std::string, Minute> minutes_;
    std::size_t others_ = 0;  // refusals of clients beyond kMaxClients
    // Read on every logged request without the lock: sweeps happen at most once a second.
    std::atomic<Clock::rep> next_sweep_{0};
};

}  // namespace online
