// Reading the board's answers: the lines of a pipe answer ("name|score|...|num", at least six
// fields a line, empty lines skipped; a seventh, when there, says how the board knows the
// score: "verified" or "offline" for a run it flew again), and network text made safe to write
// to the log.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The largest board answer the game reads; a longer one counts as a failed request (the
// server sends 1,000 entries, some 60 KB, by default).
inline constexpr size_t kMaxBoardAnswerBytes = 1024 * 1024;

struct BoardLine {
    std::string username;
    int32_t score = 0;
    std::string num;
    std::string proof;  // "verified", "offline", or empty: a score the board took as it came
};

// The board flew the run behind a line's score.
bool IsVerifiedProof(std::string_view proof);

// The non-empty lines of an answer, in order (a line feed ends a line; a carriage return
// before it is dropped).
std::vector<std::string_view> BoardAnswerLines(std::string_view answer);

enum class BoardLineResult {
    Ok,
    TooFewFields,   // fewer than six fields
    BadScore,       // the second field is not a decimal 32-bit integer
    ControlInName,  // the name holds control bytes (no server hands those out)
};

// Splits one line at "|": field 0 the name, field 1 the score, field 5 `num`, field 6 `proof`.
BoardLineResult ParseBoardLine(std::string_view line, BoardLine& out);
// Why a line was not taken, for the log.
const char* Describe(BoardLineResult result);

// A decimal 32-bit signed integer as the board writes it: an optional sign and digits, with
// blanks around it allowed; nothing else.
bool ParseInt32(std::string_view text, int32_t& out);

// Text from the network as it may appear in a log line: control bytes other than the line feed
// are written as \xNN, so a name cannot move the terminal's cursor or fake a log line.
std::string LogSafe(std::string_view text);
// The same for a text that is one log line of its own: the line feed is written as \x0a too.
std::string LogSafeLine(std::string_view text);
// `text` with every occurrence of each secret replaced by "***".
std::string MaskSecrets(std::string text, const std::vector<std::string_view>& secrets);
