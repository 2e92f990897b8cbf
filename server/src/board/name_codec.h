#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace online {

// Undoes the game's escaping of a board user name: "+" is a space and "%hh" a byte (either
// case of hex digit). Returns nothing when a "%" is not followed by two hex digits.
std::optional<std::string> unescape_name(std::string_view escaped);

// Why a decoded name may not go on the board, or an empty view when it may: it must hold 1 to
// 64 bytes and no "|", line break or other control character (the pipe answer is built from
// "|"-separated lines, so these would forge fields or entries).
std::string_view name_problem(std::string_view name);

// Decodes and checks an escaped name: nothing, with `problem` saying why, when it is broken or
// may not go on the board.
std::optional<std::string> decode_board_name(std::string_view escaped, std::string_view& problem);

// A score is a decimal 32-bit signed integer: an optional "-" and digits, nothing else.
std::optional<std::int32_t> parse_score(std::string_view text);

}  // namespace online
