/*
 * Keeps one entry per client in a map guarded by a mutex. Admitting a refusal opens an entry or
 * raises its count, and a sweep turns finished entries into log texts and erases them, which makes
 * room for new clients.
 */
#include "http/refusal_log.h"

namespace online {

bool RefusalLog::admit(const std::string& client, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    const auto found = minutes_.find(client);
    if (found != minutes_.end() && now - found->second.started < kMinute) {
        ++found->second.suppressed;
        return false;
    }
    // With the map full, a client not yet in it gets no entry, so the map stays within its limit;
    // clients already tracked go on as before.
    if (found == minutes_.end() && minutes_.size() >= kMaxClients) {
        ++others_;
        return false;
    }
    // A minute that is over but whose count is not written yet takes this one too; the next
    // sweep (within a second) writes it, and the client's next refusal opens a new minute.
    if (found != minutes_.end() && found->second.suppressed > 0) {
        ++found->second.suppressed;
        return false;
    }
    // Reached by a new client, or by one whose finished minute has nothing suppressed, so
    // overwriting the entry loses no count.
    minutes_[client] = Minute{now, 0};
    return true;
}

std::vector<std::string> RefusalLog::summaries(Clock::time_point now, bool everything) {
    std::vector<std::string> lines;
    const Clock::rep ticks = now.time_since_epoch().count();
    if (!everything && ticks < next_sweep_.load(std::memory_order_relaxed)) return lines;
    std::lock_guard lock(mutex_);
    next_sweep_.store((now + std::chrono::seconds(1)).time_since_epoch().count(),
                      std::memory_order_relaxed);
    for (auto it = minutes_.begin(); it != minutes_.end();) {
        if (!everything && now - it->second.started < kMinute) {
            ++it;
            continue;
        }
        if (it->second.suppressed > 0) {
            lines.push_back("client " + it->first + ": " + std::to_string(it->second.suppressed) +
                            " more refused requests in the minute after the one logged");
        }
        it = minutes_.erase(it);
    }
    // While the map stays full this count keeps growing; it is written once the sweep has freed a
    // place.
    if (others_ > 0 && (everything || minutes_.size() < kMaxClients)) {
        lines.push_back(std::to_string(others_) +
                        " refused requests of further clients in the last minute");
        others_ = 0;
    }
    return lines;
}

}  // namespace online
