#include "platform/social/graph_json.h"

#include <nlohmann/json.hpp>

namespace social {

std::optional<std::map<std::string, std::string>> ParseResultDictionary(std::string_view json) {
    auto value = nlohmann::json::parse(json, nullptr, false);
    if (value.is_discarded() || !value.is_object()) return std::nullopt;
    std::map<std::string, std::string> fields;
    for (auto& [key, member] : value.items())
        fields[key] = member.is_string() ? member.get<std::string>() : member.dump();
    return fields;
}

}  // namespace social
