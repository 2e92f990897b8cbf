#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace online {

// The server's config file: "key = value" lines, "#" starts a comment. It holds the board's
// codes, so it is kept readable and writable by its owner only (0600).
struct ConfigValues {
    bool existed = false;
    std::map<std::string, std::string> values;
    std::vector<std::string> warnings;
};

struct ConfigError {
    std::string message;
};

// A missing file gives empty values. A file others may read is tightened to 0600 (with a
// warning); unknown keys and malformed lines are errors.
std::variant<ConfigValues, ConfigError> load_config(const std::filesystem::path& path);

// Appends entries, creating the file (0600) and its folder (0700) when missing.
std::optional<ConfigError> append_config(
    const std::filesystem::path& path,
    const std::vector<std::pair<std::string, std::string>>& entries);

// Creates a folder (and missing parents) that only its owner can enter, if it is missing.
std::optional<ConfigError> ensure_private_directory(const std::filesystem::path& path);

}  // namespace online
