// The key -> typed value map behind every store. Both stores read from it, so a read never
// touches the disk; Put* report whether anything changed so unchanged writes can be skipped.
#pragma once

#include <bit>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/prefs/prefs_store.h"

namespace prefs {

// Alternative order matches ValueType.
using Value = std::variant<int32_t, float, std::string>;

inline ValueType TypeOfValue(const Value& v) {
    return static_cast<ValueType>(v.index());
}

class ValueTable {
public:
    const Value* Find(std::string_view key) const {
        auto it = values_.find(key);
        return it == values_.end() ? nullptr : &it->second;
    }

    template <class T>
    const T* FindAs(std::string_view key) const {
        const Value* v = Find(key);
        return v ? std::get_if<T>(v) : nullptr;
    }

    int32_t GetInt(std::string_view key, int32_t def) const {
        const int32_t* v = FindAs<int32_t>(key);
        return v ? *v : def;
    }
    float GetFloat(std::string_view key, float def) const {
        const float* v = FindAs<float>(key);
        return v ? *v : def;
    }
    std::string GetString(std::string_view key, std::string_view def) const {
        const std::string* v = FindAs<std::string>(key);
        return v ? *v : std::string(def);
    }
    std::optional<ValueType> TypeOf(std::string_view key) const {
        const Value* v = Find(key);
        return v ? std::optional<ValueType>(TypeOfValue(*v)) : std::nullopt;
    }

    // Each returns false when the key already held exactly this value with this type.
    bool PutInt(std::string_view key, int32_t v) { return Put<int32_t>(key, v); }
    bool PutFloat(std::string_view key, float v) { return Put<float>(key, v); }
    bool PutText(std::string_view key, std::string_view v) { return Put<std::string>(key, v); }
    bool PutValue(std::string_view key, Value v);

    void Clear() { values_.clear(); }
    size_t Size() const { return values_.size(); }
    std::vector<std::string> SortedKeys() const;

private:
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    // Floats compare by bit pattern: NaN equals itself and -0 differs from +0, so "unchanged"
    // means the stored bits would be the same.
    static bool Same(int32_t a, int32_t b) { return a == b; }
    static bool Same(float a, float b) {
        return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
    }
    static bool Same(const std::string& a, std::string_view b) { return a == b; }

    template <class T, class Arg>
    bool Put(std::string_view key, const Arg& v) {
        auto it = values_.find(key);
        if (it == values_.end()) {
            values_.emplace(std::string(key), Value(std::in_place_type<T>, v));
            return true;
        }
        if (const T* held = std::get_if<T>(&it->second); held && Same(*held, v)) return false;
        it->second.template emplace<T>(v);
        return true;
    }

    std::unordered_map<std::string, Value, KeyHash, std::equal_to<>> values_;
};

}  // namespace prefs
