#include "board/pipe_cache.h"

#include <algorithm>

#include "board/pipe_format.h"

namespace online {

std::shared_ptr<const std::string> PipeCache::current() {
    // Versions only grow: an answer built at this version or later holds everything that was
    // acknowledged before this point.
    const std::uint64_t version = store_.board_version();
    std::unique_lock lock(mutex_);
    bool waited = false;
    while (true) {
        // Without waiting, only an exact match is trusted, so that a version that went
        // backwards (a Redis flushed by hand) leads to a rebuild, not to an old answer.
        if (text_ && (version_ == version || (waited && version_ >= version))) return text_;
        if (rebuilding_ == 0 || covered_ < version) break;
        const std::uint64_t seen = rebuilds_;
        rebuilt_.wait(lock, [&] { return rebuilds_ != seen; });
        waited = true;
    }

    ++rebuilding_;
    covered_ = std::max(covered_, version);
    lock.unlock();
    const auto finish = [&](std::shared_ptr<const std::string> text, std::uint64_t built) {
        lock.lock();
        if (--rebuilding_ == 0) covered_ = 0;
        ++rebuilds_;
        // The latest finished rebuild wins: should an older one finish last, the next
        // download sees a version mismatch and rebuilds once more.
        if (text) {
            text_ = std::move(text);
            version_ = built;
        }
        rebuilt_.notify_all();
    };
    try {
        const BoardSnapshot snapshot = store_.top_entries(limit_);
        auto text = std::make_shared<const std::string>(format_pipe(snapshot.entries));
        finish(text, snapshot.version);
        return text;
    } catch (...) {
        finish(nullptr, 0);
        throw;
    }
}

}  // namespace online
