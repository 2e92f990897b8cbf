/*
 * Builds the server's log lines and masks what a request carried before it is written. mask_target
 * splits a target, masks path and query by different rules and escapes the result last;
 * mask_request_line finds the target in a raw line and hands it to mask_target.
 * format_request_line expects a target that has already been through this and escapes only its
 * other text fields. No state is kept between calls, and a finished line carries its own newline
 * when it goes to a LogSink.
 */
#include "http/request_log.h"

#include <unistd.h>

#include <array>
#include <cstdio>
#include <ctime>

#include "http/target.h"

namespace online {
namespace {

constexpr std::string_view kMask = "***";
constexpr std::size_t kCodeLikeRun = 24;
// Compared with the key as it arrived, so an escaped spelling such as "%74ype" does not match
// "type" and its value is masked.
constexpr std::array<std::string_view, 4> kHarmlessParameters = {"fields", "type", "height",
                                                                 "width"};

bool code_like(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// How many bytes of `text` at `at` make one code-like character: 1 for the character itself,
// 3 for a "%hh" escape of one, 0 for anything else.
std::size_t code_like_at(std::string_view text, std::size_t at) {
    if (code_like(text[at])) return 1;
    // Both digits must lie inside the text: a "%4" at the very end is no escape, so its "%" breaks
    // a run.
    if (text[at] == '%' && at + 2 < text.size()) {
        const int high = hex_digit(text[at + 1]);
        const int low = hex_digit(text[at + 2]);
        // "%5f" gives 5 * 16 + 15 = 95, which is "_" and counts; "%2d" gives 45, which is "-" and
        // does not.
        if (high >= 0 && low >= 0 && code_like(static_cast<char>(high * 16 + low))) return 3;
    }
    return 0;
}

// Replaces every run of at least kCodeLikeRun code-like characters.
std::string mask_long_runs(std::string_view text) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (code_like_at(text, i) == 0) {
            out.push_back(text[i++]);
            continue;
        }
        // `end` advances by bytes while `characters` counts what they stand for: 24 escapes such
        // as "%61" span 72 bytes but count as 24, so escaping a code does not hide it from the
        // limit.
        std::size_t end = i;
        std::size_t characters = 0;
        while (end < text.size()) {
            const std::size_t width = code_like_at(text, end);
            if (width == 0) break;
            end += width;
            ++characters;
        }
        if (characters >= kCodeLikeRun) {
            out += kMask;
        } else {
            // A run of 23 or fewer is copied as it came, with its escapes left undecoded.
            out.append(text.substr(i, end - i));
        }
        i = end;
    }
    return out;
}

std::string mask_query(std::string_view query) {
    std::string out;
    std::size_t start = 0;
    // With "<=", the empty piece after a trailing "&" is visited too, so "a=1&" becomes "a=***&"
    // and keeps its shape.
    while (start <= query.size()) {
        std::size_t end = query.find('&', start);
        if (end == std::string_view::npos) end = query.size();
        const std::string_view pair = query.substr(start, end - start);
        const std::size_t equals = pair.find('=');
        // Without a "=", `equals` is npos and the whole pair is taken as the key.
        const std::string_view key = pair.substr(0, equals);
        if (start > 0) out.push_back('&');
        out.append(mask_long_runs(key));
        if (equals != std::string_view::npos) {
            out.push_back('=');
            bool harmless = false;
            for (const std::string_view known : kHarmlessParameters) harmless |= key == known;
            // Both arms become a string_view; the one from mask_long_runs points into a temporary
            // that lives only until this statement ends, so it must not be kept in a variable.
            out.append(harmless ? mask_long_runs(pair.substr(equals + 1)) : kMask);
        }
        start = end + 1;
    }
    return out;
}

// Keeps a line of the log on one line: a newline becomes "\x0a". The backslash is escaped as well,
// so a "\x0a" that was in the text can be told from one written here.
std::string printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Where char is signed, a byte from 0x80 up would be negative and print as more than two
        // hex digits.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte > 0x7e || c == '\\') {
            std::array<char, 5> escaped{};
            std::snprintf(escaped.data(), escaped.size(), "\\x%02x", byte);
            out += escaped.data();
        } else {
            out.push_back(c);
        }
    }
    return out;
}

}  // namespace

std::string mask_target(std::string_view target) {
    const Target parts = split_target(target);
    std::string path(parts.path);
    constexpr std::string_view kBoardPrefix = "/lb/";
    if (parts.path.starts_with(kBoardPrefix)) {
        const std::size_t code_end = parts.path.find('/', kBoardPrefix.size());
        path = std::string(kBoardPrefix) + std::string(kMask) +
               (code_end == std::string_view::npos ? std::string()
                                                   : std::string(parts.path.substr(code_end)));
    }
    std::string masked = mask_long_runs(path);
    // split_target gives an empty query both for "/a" and for "/a?", so the "?" is looked up in
    // the target itself.
    if (target.find('?') != std::string_view::npos) {
        masked += '?';
        masked += mask_query(parts.query);
    }
    // Escaping comes last because it adds code-like characters: "\x01" would put "x01" in front of
    // a run and change its count.
    return printable(masked);
}

std::string mask_request_line(std::string_view line) {
    const std::size_t method_end = line.find(' ');
    if (method_end == std::string_view::npos) return printable(mask_long_runs(line));
    std::size_t target_start = method_end;
    while (target_start < line.size() && line[target_start] == ' ') ++target_start;
    // When nothing follows the method, target_start equals the line's size; the search then finds
    // nothing and the target is empty.
    std::size_t target_end = line.find(' ', target_start);
    if (target_end == std::string_view::npos) target_end = line.size();
    // The tail starts at the space after the target, so no separator is added there, while several
    // spaces before the target shrink to one.
    return printable(mask_long_runs(line.substr(0, method_end))) + ' ' +
           mask_target(line.substr(target_start, target_end - target_start)) +
           printable(mask_long_runs(line.substr(target_end)));
}

namespace {

// 1500 ms after the epoch gives "1970-01-01T00:00:01.500Z".
std::string utc_stamp(std::chrono::system_clock::time_point when) {
    const auto since_epoch = when.time_since_epoch();
    const std::time_t seconds =
        std::chrono::duration_cast<std::chrono::seconds>(since_epoch).count();
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(since_epoch).count() % 1000;
    std::tm utc{};
    // gmtime_r fills the caller's own struct, so threads that log at once do not share a buffer as
    // they could with gmtime.
    gmtime_r(&seconds, &utc);
    std::array<char, 64> stamp{};
    std::snprintf(stamp.data(), stamp.size(), "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ",
                  utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min,
                  utc.tm_sec, static_cast<int>(millis));
    return stamp.data();
}

}  // namespace

std::string format_request_line(std::chrono::system_clock::time_point when, std::string_view client,
                                std::string_view method, std::string_view masked_target, int status,
                                std::chrono::nanoseconds took, std::string_view note) {
    // 1234567 ns prints as "1.235ms".
    std::array<char, 32> duration{};
    std::snprintf(duration.data(), duration.size(), "%.3fms",
                  std::chrono::duration<double, std::milli>(took).count());

    std::string line;
    line.reserve(96 + client.size() + masked_target.size() + note.size());
    line += utc_stamp(when);
    line += ' ';
    // An empty field is written as "-", so the fields after it keep their positions.
    line += client.empty() ? "-" : printable(client);
    line += ' ';
    line += method.empty() ? "-" : printable(method);
    line += ' ';
    line += masked_target.empty() ? "-" : masked_target;
    line += ' ';
    line += std::to_string(status);
    line += ' ';
    line += duration.data();
    // The note comes last because it is optional and may contain spaces.
    if (!note.empty()) {
        line += ' ';
        line += printable(note);
    }
    line += '\n';
    return line;
}

std::string format_notice_line(std::chrono::system_clock::time_point when, std::string_view text) {
    return utc_stamp(when) + ' ' + printable(text) + '\n';
}

LogSink stderr_log_sink() {
    return [](std::string_view line) {
        std::size_t written = 0;
        while (written < line.size()) {
            // write may take only part of the line, so the loop goes on from the first byte not
            // yet written.
            const ssize_t n = ::write(STDERR_FILENO, line.data() + written, line.size() - written);
            if (n <= 0) return;  // nowhere to report a failing log
            written += static_cast<std::size_t>(n);
        }
    };
}

}  // namespace online
