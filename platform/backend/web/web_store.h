// The preferences store of the browser. Reads come from memory; every write goes at once to
// the page's IndexedDB (page/store.js), which the page read completely before the game
// started. Until IndexedDB confirms a write, the page keeps it in localStorage as well, so a
// reload or a closed tab loses nothing that was written.
#pragma once

#include "platform/prefs/prefs_store.h"
#include "platform/prefs/value_table.h"

namespace web {

class WebStore final : public prefs::Store {
public:
    // Takes over what the page read from IndexedDB.
    WebStore();

    int32_t GetInt(std::string_view key, int32_t def = 0) const override {
        return table_.GetInt(key, def);
    }
    float GetFloat(std::string_view key, float def = 0.f) const override {
        return table_.GetFloat(key, def);
    }
    std::string GetString(std::string_view key, std::string_view def = {}) const override {
        return table_.GetString(key, def);
    }
    void SetInt(std::string_view key, int32_t v) override;
    void SetFloat(std::string_view key, float v) override;
    void SetString(std::string_view key, std::string_view v) override;
    bool HasKey(std::string_view key) const override { return table_.Find(key) != nullptr; }
    std::optional<prefs::ValueType> TypeOf(std::string_view key) const override {
        return table_.TypeOf(key);
    }
    void Clear() override;
    std::vector<std::string> Keys() const override { return table_.SortedKeys(); }
    // In trouble when the browser keeps nothing for the page (progress lasts for this visit).
    prefs::StoreHealth health() const override { return health_; }

    // One record read by the page (called back while the store is made).
    void Take(std::string_view key, prefs::Value value);

private:
    prefs::ValueTable table_;
    prefs::StoreHealth health_;
};

}  // namespace web
