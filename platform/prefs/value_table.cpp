/*
 * Stores a variant under the type it currently holds, and lists keys sorted because the hash map's
 * own order is unspecified and may differ between runs.
 */
#include "platform/prefs/value_table.h"

#include <algorithm>

namespace prefs {

bool ValueTable::PutValue(std::string_view key, Value v) {
    return std::visit(
        [&](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            return Put<T>(key, x);
        },
        v);
}

std::vector<std::string> ValueTable::SortedKeys() const {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (const auto& [key, value] : values_) keys.push_back(key);
    std::sort(keys.begin(), keys.end());
    return keys;
}

}  // namespace prefs
