/*
 * Appends lines to an in-memory queue, dropping the oldest past 4096, then calls the sink if one
 * is set; lookup compares whole lines, not substrings.
 */
#include "platform/engine/log.h"

#include <cstdio>

namespace engine {

namespace {
constexpr size_t kKeptLines = 4096;
}

void Debug::Log(std::string_view line) {
    lines_.emplace_back(line);
    if (lines_.size() > kKeptLines) lines_.pop_front();
    if (sink) sink(line);
}

bool Debug::Contains(std::string_view line) {
    for (auto& l : lines_)
        if (l == line) return true;
    return false;
}

}  // namespace engine
