#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace online {

// The request target as it may be logged: the board code after "/lb/" and any other run of
// 24 or more code-like characters (escaped ones counted as what they stand for), in the path
// or the query, become "***"; query values other than the known harmless ones ("fields",
// "type", "height", "width") become "***", and unprintable bytes are escaped.
std::string mask_target(std::string_view target);

// A request line the server could not read, masked the same way: its second word is taken
// as the target; what it holds beyond that is masked for code-like runs and escaped.
std::string mask_request_line(std::string_view line);

// One line per request: UTC time, client address, method, masked target, status, handling time.
std::string format_request_line(std::chrono::system_clock::time_point when, std::string_view client,
                                std::string_view method, std::string_view masked_target, int status,
                                std::chrono::nanoseconds took, std::string_view note);

// A line of the log that is not one request: UTC time and the text.
std::string format_notice_line(std::chrono::system_clock::time_point when, std::string_view text);

// Where log lines go; by default one write(2) per line to standard error, so lines from
// different threads never interleave.
using LogSink = std::function<void(std::string_view line)>;
LogSink stderr_log_sink();

}  // namespace online
