// Helpers for the store's tests: a scratch folder, a plain SQLite connection to look at or
// lock a store file from outside, and a log sink that keeps its lines.
#pragma once

#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/prefs/log.h"
#include "platform/prefs/sqlite_store.h"

namespace prefs::test {

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "prefs-test-XXXXXX");
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

    // Names of the files in the folder that start with `prefix`.
    std::vector<std::string> FilesStartingWith(std::string_view prefix) const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_)) {
            std::string name = entry.path().filename().string();
            if (name.starts_with(prefix)) names.push_back(name);
        }
        return names;
    }

private:
    std::filesystem::path path_;
};

// Sets or unsets an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = getenv(name)) old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

inline void WriteFile(const std::filesystem::path& p, std::string_view bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc).write(bytes.data(), bytes.size());
}

inline std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A connection of its own, as another program (or another instance of the game) would have.
class RawDb {
public:
    explicit RawDb(const std::filesystem::path& p, int busyTimeoutMs = 5000) {
        sqlite3_open(p.c_str(), &db_);
        sqlite3_busy_timeout(db_, busyTimeoutMs);
    }
    ~RawDb() { sqlite3_close(db_); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    int Exec(const std::string& sql) {
        return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
    }
    // First column of the first row, as text ("" when there is none).
    std::string Text(const std::string& sql) {
        sqlite3_stmt* s = nullptr;
        std::string out;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            out = text ? text : "";
        }
        sqlite3_finalize(s);
        return out;
    }
    int64_t Int(const std::string& sql) {
        std::string text = Text(sql);
        return text.empty() ? 0 : std::stoll(text);
    }

private:
    sqlite3* db_ = nullptr;
};

// Every file in the folder with its bytes: a way to show that nothing was changed, moved or
// added.
inline std::vector<std::pair<std::string, std::string>> Snapshot(const TempFolder& folder) {
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        files.emplace_back(entry.path().filename().string(),
                           entry.is_regular_file() ? ReadFile(entry.path()) : "(not a file)");
    std::sort(files.begin(), files.end());
    return files;
}

// Options for a test's store. (Designated initializers that leave members out trip g++ 12's
// -Wmissing-field-initializers.)
inline SqliteOptions Options(
    LogSink log, std::chrono::milliseconds busyTimeout = std::chrono::milliseconds(2000)) {
    SqliteOptions options;
    options.log = std::move(log);
    options.busyTimeout = busyTimeout;
    return options;
}

inline void Quiet(std::string_view) {}

struct LogCapture {
    std::vector<std::string> lines;

    LogSink Sink() {
        return [this](std::string_view line) { lines.emplace_back(line); };
    }
    bool Has(std::string_view part) const {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

}  // namespace prefs::test
