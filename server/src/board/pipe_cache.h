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
// busy board costs one version read per download instead of a query of every entry. One
// rebuild runs at a time; downloads arriving meanwhile wait for it and share its answer
// rather than all querying the store at once.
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
    bool rebuilding_ = false;
    std::uint64_t rebuilds_ = 0;
    std::uint64_t version_ = 0;
    std::shared_ptr<const std::string> text_;
};

}  // namespace online
