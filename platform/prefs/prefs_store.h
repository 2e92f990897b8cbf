// The preferences store: everything the game remembers between runs, as a flat map from
// case-sensitive text keys to one value each (a 32-bit int, a 32-bit float or a text).
// A key holds one type at a time: reading it as another type gives the reader's default, and
// writing it with another type replaces both value and type. Used from the main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace prefs {

enum class ValueType { Int, Float, Text };

// How well a store keeps what is written, for a notice to the player.
struct StoreHealth {
    // Number of the latest trouble (the file could not be used, was moved aside, or a write
    // failed after the writes before it had been saved); 0 when there has been none. Numbers
    // come from one counter for the whole program, so a new trouble always has a higher one,
    // whichever store reports it.
    uint64_t lastTrouble = 0;
    bool degraded = false;  // some of the progress is in memory only right now
    int failedSaves = 0;    // writes that failed to reach the file, counted since the start
    std::string notice;     // the latest trouble, in a short line for the player
};

// The next number for StoreHealth::lastTrouble.
uint64_t NextTroubleNumber();

class Store {
public:
    virtual ~Store() = default;

    virtual int32_t GetInt(std::string_view key, int32_t def = 0) const = 0;
    virtual float GetFloat(std::string_view key, float def = 0.f) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view def = {}) const = 0;

    // Writes take effect at once; a persistent store has saved them when the call returns.
    virtual void SetInt(std::string_view key, int32_t v) = 0;
    virtual void SetFloat(std::string_view key, float v) = 0;
    virtual void SetString(std::string_view key, std::string_view v) = 0;

    virtual bool HasKey(std::string_view key) const = 0;
    virtual std::optional<ValueType> TypeOf(std::string_view key) const = 0;
    // The game never clears its progress; this is for tests and the scenario runner.
    virtual void Clear() = 0;
    // All keys, sorted.
    virtual std::vector<std::string> Keys() const = 0;
    // A store that never touches a disk has no trouble to report.
    virtual StoreHealth health() const { return {}; }
};

}  // namespace prefs
