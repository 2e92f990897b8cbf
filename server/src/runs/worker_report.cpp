/*
 * Turns the worker's refusals, summaries and results into single lines of text and reads such
 * lines back. Each line opens with a word naming its kind, followed by fields in a fixed order
 * parted by single spaces, so a change to a formatter needs the same change in its parser. Free
 * text stands only at the end of a line, where its spaces cannot be taken for field breaks. A
 * parser hands back a value only once every field has been read, and nothing is kept between
 * calls.
 */
#include "runs/worker_report.h"

#include <charconv>
#include <cstdio>
#include <vector>

#include "crypto/sha256.h"

namespace online {
namespace {

// Blanking control bytes keeps a report on one line: "a\nb" becomes "a b", where the "b" would
// otherwise arrive as a line of its own.
std::string one_line(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        // Where char is signed, bytes from 0x80 up are negative and would count as below 0x20; the
        // cast keeps UTF-8 text whole.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) c = ' ';
    }
    return out;
}

// The first `count` space-separated words of `line`, and the rest (which may hold spaces).
bool split_words(std::string_view line, std::size_t count, std::vector<std::string_view>& words,
                 std::string_view* rest) {
    // The words are views into the line's text and are valid only as long as that text lives.
    words.clear();
    while (words.size() < count) {
        const std::size_t space = line.find(' ');
        if (space == std::string_view::npos) {
            // With `rest` given, a space must follow even the last word; the result line has one
            // there even when its reason is empty. Without it, the final word may end the line: "a
            // b" with a count of 2 takes "b" here.
            if (rest || words.size() + 1 != count) return false;
            words.push_back(line);
            line = {};
            break;
        }
        words.push_back(line.substr(0, space));
        line.remove_prefix(space + 1);
    }
    if (rest) {
        *rest = line;
    } else if (!line.empty()) {
        // Text left over means too many words: "a b c" with a count of 2 leaves "c".
        return false;
    }
    return true;
}

template <typename Number>
bool read_number(std::string_view text, Number& out) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    // from_chars stops at the first character that does not fit, so "12x" is caught by `end`, and
    // a number too large for its type by `error`.
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

// The comparison with zero turns away negative times and also "nan", for which it is false.
bool read_seconds(std::string_view text, double& out) {
    // Written with %.6f: digits, one point, digits; from_chars for doubles reads it exactly.
    return read_number(text, out) && out >= 0;
}

// Times are rounded to the microsecond: a sixtieth of a second travels as 0.016667.
std::string seconds_text(double seconds) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.6f", seconds);
    return buffer;
}

// Takes digits in pairs, high half first: "4a" gives 4 * 16 + 10 = 74. Upper-case digits and odd
// lengths are refused.
std::optional<std::string> from_hex(std::string_view hex) {
    if (hex.size() % 2 != 0) return std::nullopt;
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    std::string out;
    out.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = digit(hex[i]), low = digit(hex[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        out += static_cast<char>(high * 16 + low);
    }
    return out;
}

std::string_view outcome_word(WorkerResult::Outcome outcome) {
    switch (outcome) {
        case WorkerResult::Outcome::matched:
            return "matched";
        case WorkerResult::Outcome::differs:
            return "differs";
        case WorkerResult::Outcome::bad:
            break;
    }
    return "bad";
}

}  // namespace

std::string format_bad_line(std::string_view reason) {
    return "bad " + one_line(reason) + "\n";
}

std::string format_summary_line(const WorkerSummary& s) {
    return "summary " + std::to_string(s.seed) + " " + (s.seeded ? "1 " : "0 ") +
           std::to_string(s.frames) + " " + seconds_text(s.seconds) + " " +
           seconds_text(s.longest_frame) + " " + std::to_string(s.score) + " " +
           std::to_string(s.stars) + " " + to_hex(s.ticket) + "\n";
}

std::string format_result_line(const WorkerResult& r) {
    return "result " + std::string(outcome_word(r.outcome)) + " " + std::to_string(r.frames) + " " +
           std::to_string(r.score) + " " + std::to_string(r.stars) + " " +
           std::to_string(r.hashes_matched) + " " + std::to_string(r.hashes_stored) + " " +
           std::to_string(r.first_different_frame) + " " + one_line(r.reason) + "\n";
}

std::optional<std::string> parse_bad_line(std::string_view line) {
    if (!line.starts_with("bad ")) return std::nullopt;
    return std::string(line.substr(4));
}

std::optional<WorkerSummary> parse_summary_line(std::string_view line) {
    if (!line.starts_with("summary ")) return std::nullopt;
    std::vector<std::string_view> w;
    // The first 8 is the length of "summary " and the second the number of fields, so w[0] to w[7]
    // all exist below.
    if (!split_words(line.substr(8), 8, w, nullptr)) return std::nullopt;
    WorkerSummary s;
    std::optional<std::string> ticket = from_hex(w[7]);
    if (!read_number(w[0], s.seed) || (w[1] != "0" && w[1] != "1") ||
        !read_number(w[2], s.frames) || !read_seconds(w[3], s.seconds) ||
        !read_seconds(w[4], s.longest_frame) || !read_number(w[5], s.score) ||
        !read_number(w[6], s.stars) || !ticket) {
        return std::nullopt;
    }
    s.seeded = w[1] == "1";
    s.ticket = std::move(*ticket);
    return s;
}

std::optional<WorkerResult> parse_result_line(std::string_view line) {
    if (!line.starts_with("result ")) return std::nullopt;
    std::vector<std::string_view> w;
    std::string_view reason;
    if (!split_words(line.substr(7), 7, w, &reason)) return std::nullopt;
    WorkerResult r;
    // "bad" needs no assignment, being the outcome a WorkerResult starts with; an unknown word
    // refuses the line.
    if (w[0] == "matched") {
        r.outcome = WorkerResult::Outcome::matched;
    } else if (w[0] == "differs") {
        r.outcome = WorkerResult::Outcome::differs;
    } else if (w[0] != "bad") {
        return std::nullopt;
    }
    if (!read_number(w[1], r.frames) || !read_number(w[2], r.score) ||
        !read_number(w[3], r.stars) || !read_number(w[4], r.hashes_matched) ||
        !read_number(w[5], r.hashes_stored) || !read_number(w[6], r.first_different_frame)) {
        return std::nullopt;
    }
    r.reason = std::string(reason);
    return r;
}

}  // namespace online
