#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "board/board_store.h"

namespace online {

// Keeps the last pipe answer and rebuilds it only when the board's version has moved, so a
// busy board costs one version read per download instead of a query of every entry. A
// download that finds a rebuild under way which already covers the version it saw waits for
// that rebuild and shares its answer, so a board that keeps changing costs about one rebuild
// per change rather than one per download.
class PipeCache {
public:
    PipeCache(BoardStore& store, std::size_t limit) : store_(store), limit_(limit) {}

    // An answer holding at least every change acknowledged before the call.
    std::shared_ptr<const std::string> current();

private:
    BoardStore& store_;
    const std::size_t limit_;
    std::mutex mutex_;
    std::condition_variable rebuilt_;
    int rebuilding_ = 0;          // rebuilds under way
    std::uint64_t covered_ = 0;   // the newest version one of them started from
    std::uint64_t rebuilds_ = 0;  // finished rebuilds, to wake the waiting downloads
    std::uint64_t version_ = 0;
    std::shared_ptr<const std::string> text_;
};

}  // namespace online
