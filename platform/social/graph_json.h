// Reading a graph answer: a JSON object becomes the result dictionary, its members' values as
// text (strings as they are, numbers and booleans in their JSON form, nested values as JSON).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace social {

std::optional<std::map<std::string, std::string>> ParseResultDictionary(std::string_view json);

}  // namespace social
