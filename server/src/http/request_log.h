#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace online {

// The request target as it may be logged: the board code after "/lb/" and any other run of
// 24 or more code-like characters become "***", query values other than the known harmless
// ones ("fields", "type", "height", "width") become "***", and unprintable bytes are escaped.
std::string mask_target(std::string_view target);

// One line per request: UTC time, method, masked target, status, handling time.
std::string format_request_line(std::chrono::system_clock::time_point when, std::string_view method,
                                std::string_view masked_target, int status,
                                std::chrono::nanoseconds took, std::string_view note);

// Where log lines go; by default one write(2) per line to standard error, so lines from
// different threads never interleave.
using LogSink = std::function<void(std::string_view line)>;
LogSink stderr_log_sink();

}  // namespace online
