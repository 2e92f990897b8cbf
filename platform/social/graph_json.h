// Reading a graph answer: a JSON object becomes the result dictionary, its members' values as
// text (strings as they are, numbers and booleans in their JSON form, nested values as JSON).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace social {

// Answers nested deeper than this are refused unread: writing a nested value back out as JSON
// recurses once per level.
constexpr int kMaxJsonDepth = 64;

std::optional<std::map<std::string, std::string>> ParseResultDictionary(std::string_view json);

// True when no array or object in the text (strings skipped) lies deeper than `depth`.
bool NestingWithin(std::string_view json, int depth);

// True when the text is well-formed UTF-8 (no overlong forms, surrogates or values past
// U+10FFFF).
bool IsUtf8(std::string_view text);

}  // namespace social
