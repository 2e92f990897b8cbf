/*
 * Turns a board's plain-text answer into typed rows and prepares text for the log. An answer goes
 * through BoardAnswerLines, then line by line through ParseBoardLine, whose result Describe puts
 * into words. The lines are views into the answer, which must outlive them, while a parsed row
 * owns copies of its text. The functions share no state.
 */
#include "services/board_lines.h"

#include <limits>

// Accepts both line endings and drops empty lines: "a\r\n\nb" gives "a" and "b". The last line
// needs no line feed.
std::vector<std::string_view> BoardAnswerLines(std::string_view answer) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start <= answer.size()) {
        size_t end = answer.find('\n', start);
        if (end == std::string_view::npos) end = answer.size();
        std::string_view line = answer.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty()) lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// Allows blanks around the number and one sign before it. `out` is written on success alone, so a
// caller's value survives bad text.
bool ParseInt32(std::string_view text, int32_t& out) {
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return false;
    int64_t value = 0;
    // The negative side reaches one further, to 2147483648. The negation is done in 64 bits
    // because that value does not fit in 32.
    const int64_t limit = negative ? -static_cast<int64_t>(std::numeric_limits<int32_t>::min())
                                   : std::numeric_limits<int32_t>::max();
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
        // Checked at every digit, so the 64-bit value cannot overflow however long the text is.
        if (value > limit) return false;
    }
    out = static_cast<int32_t>(negative ? -value : value);
    return true;
}

// `out` is filled after the checks have passed, so a refused line leaves it as it was.
BoardLineResult ParseBoardLine(std::string_view line, BoardLine& out) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    while (true) {
        size_t bar = line.find('|', start);
        // Empty fields count: "a|5||||7" has six, and the sixth, "7", becomes `num`.
        fields.push_back(line.substr(start, bar == std::string_view::npos ? bar : bar - start));
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    if (fields.size() < 6) return BoardLineResult::TooFewFields;
    int32_t score = 0;
    if (!ParseInt32(fields[1], score)) return BoardLineResult::BadScore;
    for (char c : fields[0]) {
        // Without the cast, bytes of UTF-8 letters could be negative and pass for control bytes.
        auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F) return BoardLineResult::ControlInName;
    }
    out.username = std::string(fields[0]);
    out.score = score;
    out.num = std::string(fields[5]);
    // A seventh field is optional and further ones are ignored.
    out.proof = fields.size() > 6 ? std::string(fields[6]) : std::string();
    return BoardLineResult::Ok;
}

bool IsVerifiedProof(std::string_view proof) {
    return proof == "verified" || proof == "offline";
}

const char* Describe(BoardLineResult result) {
    switch (result) {
        case BoardLineResult::Ok:
            return "ok";
        case BoardLineResult::TooFewFields:
            return "fewer than six fields";
        case BoardLineResult::BadScore:
            return "the score is not a 32-bit whole number";
        case BoardLineResult::ControlInName:
            return "the name holds control bytes";
    }
    return "unreadable";
}

namespace {

// Writes a control byte as its hex code, so 0x1B becomes \x1b; UTF-8 text passes unchanged.
std::string Escaped(std::string_view text, bool keepLineFeeds) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        auto b = static_cast<unsigned char>(c);
        if ((b < 0x20 && !(keepLineFeeds && b == '\n')) || b == 0x7F) {
            out += "\\x";
            out += kHex[b >> 4];
            out += kHex[b & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

std::string LogSafe(std::string_view text) {
    return Escaped(text, true);
}

// A line feed becomes \x0a here, so the text cannot begin a new line in the log.
std::string LogSafeLine(std::string_view text) {
    return Escaped(text, false);
}

std::string MaskSecrets(std::string text, const std::vector<std::string_view>& secrets) {
    for (std::string_view secret : secrets) {
        // An empty text is found at every position and would fill the result with asterisks.
        if (secret.empty()) continue;
        // The search goes on after the three asterisks, so a secret that itself holds an asterisk
        // cannot match its own mask forever.
        for (size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at + 3))
            text.replace(at, secret.size(), "***");
    }
    return text;
}
