#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace online {

// A request target exactly as it arrived on the request line, before any decoding: the
// board's names stay escaped until the board decodes them, so an escaped "/" can't split them.
struct Target {
    std::string_view path;
    std::string_view query;  // after "?", empty without one
};

Target split_target(std::string_view target);

// Decodes form-style escaping: "+" is a space and "%hh" a byte (either case of hex digit).
// Returns nothing when a "%" is not followed by two hex digits.
std::optional<std::string> percent_decode(std::string_view escaped);

using QueryParams = std::vector<std::pair<std::string, std::string>>;

// Splits "a=1&b=2" and decodes each part ("+" is a space, "%hh" a byte); nothing when an
// escape is broken.
std::optional<QueryParams> parse_query(std::string_view query);

// The parts of a path between its slashes ("a//b/" is "a", "", "b", "").
std::vector<std::string_view> split_path(std::string_view path);

}  // namespace online
