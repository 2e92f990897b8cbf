#include "board/pipe_cache.h"

#include "board/pipe_format.h"

namespace online {

std::shared_ptr<const std::string> PipeCache::current() {
    const std::uint64_t version = store_.board_version();
    {
        std::lock_guard lock(mutex_);
        if (valid_ && version_ == version) return text_;
    }
    // Built outside the lock: a slow rebuild must not hold up readers of a newer answer.
    BoardSnapshot snapshot = store_.top_entries(limit_);
    auto text = std::make_shared<const std::string>(format_pipe(snapshot.entries));
    std::lock_guard lock(mutex_);
    if (!valid_ || snapshot.version >= version_) {
        valid_ = true;
        version_ = snapshot.version;
        text_ = text;
    }
    return text;
}

}  // namespace online
