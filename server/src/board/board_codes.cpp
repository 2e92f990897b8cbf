/*
 * Checks and generates the board's two codes from one set of lengths and alphabets, so a generated
 * code has the form its check demands. The checks cover form only, not whether a code is the one
 * this board uses.
 */
#include "board/board_codes.h"

#include <algorithm>

#include "crypto/random_bytes.h"

namespace online {
namespace {

constexpr std::size_t kWriteCodeLength = 44;
constexpr std::size_t kReadCodeLength = 24;
constexpr std::string_view kAlphanumeric =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::string_view kLowerHex = "0123456789abcdef";

// True for an empty text, so callers must test the length as well.
bool only_from(std::string_view text, std::string_view alphabet) {
    return std::all_of(text.begin(), text.end(),
                       [&](char c) { return alphabet.find(c) != std::string_view::npos; });
}

}  // namespace

bool is_valid_write_code(std::string_view code) {
    return code.size() == kWriteCodeLength && only_from(code, kAlphanumeric);
}

bool is_valid_read_code(std::string_view code) {
    return code.size() == kReadCodeLength && only_from(code, kLowerHex);
}

std::string generate_write_code() {
    return random_text(kWriteCodeLength, kAlphanumeric);
}

std::string generate_read_code() {
    return random_text(kReadCodeLength, kLowerHex);
}

}  // namespace online
