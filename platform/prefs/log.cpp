/*
 * Keeps one process-wide sink in a function-local static, built on first use, and hands each line
 * to it, or to stderr when empty.
 */
#include "platform/prefs/log.h"

#include <cstdio>
#include <utility>

namespace prefs {

namespace {
LogSink& Sink() {
    static LogSink sink;
    return sink;
}
}  // namespace

void SetLogSink(LogSink sink) {
    Sink() = std::move(sink);
}

void Log(std::string_view line) {
    if (const LogSink& sink = Sink()) {
        sink(line);
        return;
    }
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

}  // namespace prefs
