// Where the store's log lines go. The engine routes them to its own log; until then they are
// written to stderr.
#pragma once

#include <functional>
#include <string_view>

namespace prefs {

using LogSink = std::function<void(std::string_view line)>;

// An empty sink restores the default (stderr).
void SetLogSink(LogSink sink);
void Log(std::string_view line);

}  // namespace prefs
