/*
 * Takes request targets apart without a copy and decodes the query's escapes. split_target and
 * split_path return views into the caller's text, which must outlive them, and leave escapes
 * alone. parse_query cuts at "&" and "=" first and calls percent_decode on each piece afterwards,
 * so an escaped separator stays part of its key or value.
 */
#include "http/target.h"

namespace online {
namespace {

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<std::string> percent_decode(std::string_view escaped) {
    std::string out;
    out.reserve(escaped.size());
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        const char c = escaped[i];
        if (c == '+') {
            out.push_back(' ');
        } else if (c == '%') {
            // Two more characters are needed: "%41" passes with i = 0 and size 3, while "%4" is
            // refused.
            if (i + 2 >= escaped.size()) return std::nullopt;
            const int high = hex_value(escaped[i + 1]);
            const int low = hex_value(escaped[i + 2]);
            if (high < 0 || low < 0) return std::nullopt;
            out.push_back(static_cast<char>(high * 16 + low));
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

Target split_target(std::string_view target) {
    const std::size_t question = target.find('?');
    // Only the first "?" splits; later ones stay in the query.
    if (question == std::string_view::npos) return {target, {}};
    return {target.substr(0, question), target.substr(question + 1)};
}

std::optional<QueryParams> parse_query(std::string_view query) {
    QueryParams params;
    std::size_t start = 0;
    while (start <= query.size()) {
        std::size_t end = query.find('&', start);
        if (end == std::string_view::npos) end = query.size();
        const std::string_view pair = query.substr(start, end - start);
        // Empty pieces are skipped, so "a=1&&b" gives ("a", "1") and ("b", "").
        if (!pair.empty()) {
            const std::size_t equals = pair.find('=');
            const std::string_view raw_key = pair.substr(0, equals);
            const std::string_view raw_value =
                equals == std::string_view::npos ? std::string_view{} : pair.substr(equals + 1);
            std::optional<std::string> key = percent_decode(raw_key);
            std::optional<std::string> value = percent_decode(raw_value);
            // One broken escape rejects the whole query, not just its pair.
            if (!key || !value) return std::nullopt;
            // Repeated keys are all kept, in the order they came.
            params.emplace_back(std::move(*key), std::move(*value));
        }
        start = end + 1;
    }
    return params;
}

std::vector<std::string_view> split_path(std::string_view path) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) {
            // The last part is added even when empty, so the result has at least one element:
            // "/lb/x" gives "", "lb", "x", and an empty path gives "".
            parts.push_back(path.substr(start));
            return parts;
        }
        parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
}

}  // namespace online
