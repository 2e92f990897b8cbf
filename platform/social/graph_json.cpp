/*
 * Checks text that comes from a server before it is used. ParseResultDictionary runs the depth
 * scan first, then hands the text to the JSON parser, and reports each failure as nullopt. The
 * UTF-8 check stands alone and looks only at bytes.
 */
#include "platform/social/graph_json.h"

#include <cstdint>
#include <nlohmann/json.hpp>

namespace social {

bool NestingWithin(std::string_view json, int depth) {
    int level = 0;
    bool inString = false;
    for (size_t i = 0; i < json.size(); ++i) {
        char c = json[i];
        if (inString) {
            // Skips the escaped character, so `\"` does not end the string and brackets after it
            // are not counted.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // `[[1]]` reaches level 2: it passes with a depth of 2 and fails with 1. Whether
            // brackets match is left to the parser.
            if (++level > depth) return false;
        } else if (c == ']' || c == '}') {
            --level;
        }
    }
    return true;
}

bool IsUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        auto byte = static_cast<unsigned char>(text[i]);
        int more = 0;
        uint32_t code = 0;
        if (byte < 0x80) {
            ++i;
            continue;
        } else if ((byte & 0xE0) == 0xC0) {
            more = 1;
            code = byte & 0x1F;
        } else if ((byte & 0xF0) == 0xE0) {
            more = 2;
            code = byte & 0x0F;
        } else if ((byte & 0xF8) == 0xF0) {
            more = 3;
            code = byte & 0x07;
        } else {
            return false;
        }
        if (text.size() - i <= static_cast<size_t>(more)) return false;  // cut short
        for (int k = 1; k <= more; ++k) {
            auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((next & 0xC0) != 0x80) return false;
            // Each following byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
            code = (code << 6) | (next & 0x3F);
        }
        static constexpr uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
        // C0 80 decodes to 0, below the 0x80 that two bytes must reach, so it is refused as
        // overlong.
        if (code < kSmallest[more] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += static_cast<size_t>(more) + 1;
    }
    return true;
}

std::optional<std::map<std::string, std::string>> ParseResultDictionary(std::string_view json) {
    if (!NestingWithin(json, kMaxJsonDepth)) return std::nullopt;
    auto value = nlohmann::json::parse(json, nullptr, false);
    if (value.is_discarded() || !value.is_object()) return std::nullopt;
    std::map<std::string, std::string> fields;
    for (auto& [key, member] : value.items())
        fields[key] = member.is_string() ? member.get<std::string>() : member.dump();
    return fields;
}

}  // namespace social
