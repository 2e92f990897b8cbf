// Debug log lines: plain texts without levels. Lines are kept (the last few thousand) so tests
// and the scenario runner can look for them, and passed to a sink (none by default: the
// program sets one where its lines should be seen).
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

struct Debug {
    static void Log(std::string_view line);
    static const std::deque<std::string>& Lines() { return lines_; }
    static void ClearLines() { lines_.clear(); }
    static bool Contains(std::string_view line);
    // Where lines go besides being kept; nullptr keeps them silent.
    static inline std::function<void(std::string_view)> sink;

private:
    static inline std::deque<std::string> lines_;
};

}  // namespace engine
