/*
 * Turns the name and score parts of a request path into checked values. decode_board_name
 * unescapes first and runs name_problem on the result, because an escaped "%7C" only shows itself
 * as "|" once decoded.
 */
#include "board/name_codec.h"

#include <charconv>

#include "http/target.h"

namespace online {
namespace {

constexpr std::size_t kMaxNameBytes = 64;

}  // namespace

std::optional<std::string> unescape_name(std::string_view escaped) {
    return percent_decode(escaped);
}

std::string_view name_problem(std::string_view name) {
    if (name.empty()) return "empty user name";
    if (name.size() > kMaxNameBytes) return "user name longer than 64 bytes";
    // The bytes are compared as unsigned: where char is signed, UTF-8 bytes from 0x80 up would be
    // negative and count as control characters.
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '|') return "user name holds '|'";
        if (c == '\n' || c == '\r') return "user name holds a line break";
        if (byte < 0x20 || byte == 0x7f) return "user name holds a control character";
    }
    return {};
}

std::optional<std::int32_t> parse_score(std::string_view text) {
    // The sign is set aside only for the digit check, so "-" alone, "--5" and "+5" are refused.
    const std::string_view digits = !text.empty() && text.front() == '-' ? text.substr(1) : text;
    if (digits.empty()) return std::nullopt;
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Digits alone do not prove the range: 2147483648 passes the loop but makes from_chars report
    // an error.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<std::string> decode_board_name(std::string_view escaped, std::string_view& problem) {
    std::optional<std::string> name = unescape_name(escaped);
    if (!name) {
        problem = "user name holds a broken %-escape";
        return std::nullopt;
    }
    problem = name_problem(*name);
    if (!problem.empty()) return std::nullopt;
    return name;
}

}  // namespace online
