// A store that lives only as long as the process: for tests, the headless scenario runner,
// and the fallback when no store file can be used.
#pragma once

#include "platform/prefs/prefs_store.h"
#include "platform/prefs/value_table.h"

namespace prefs {

class MemoryStore final : public Store {
public:
    int32_t GetInt(std::string_view key, int32_t def = 0) const override {
        return table_.GetInt(key, def);
    }
    float GetFloat(std::string_view key, float def = 0.f) const override {
        return table_.GetFloat(key, def);
    }
    std::string GetString(std::string_view key, std::string_view def = {}) const override {
        return table_.GetString(key, def);
    }
    void SetInt(std::string_view key, int32_t v) override { table_.PutInt(key, v); }
    void SetFloat(std::string_view key, float v) override { table_.PutFloat(key, v); }
    void SetString(std::string_view key, std::string_view v) override { table_.PutText(key, v); }
    bool HasKey(std::string_view key) const override { return table_.Find(key) != nullptr; }
    std::optional<ValueType> TypeOf(std::string_view key) const override {
        return table_.TypeOf(key);
    }
    void Clear() override { table_.Clear(); }
    std::vector<std::string> Keys() const override { return table_.SortedKeys(); }

private:
    ValueTable table_;
};

}  // namespace prefs
