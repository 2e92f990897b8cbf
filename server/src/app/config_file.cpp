/*
 * Reads and extends the server's settings file. load_config turns its lines into a map of raw
 * strings, refusing keys that neither list here names but judging no value, so ranges and formats
 * are left to the caller. append_config adds lines in the same format at the end, after
 * ensure_private_directory has made the folder. No state is kept between calls, and a failure
 * comes back as a ConfigError whose message names the path.
 */
#include "app/config_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <string_view>

namespace online {
namespace {

// A new setting must be named in one of these two lists, or load_config refuses the file that uses
// it. The array size must match too: a spare slot would be an empty name, and a line such as "= 5"
// would then pass as known.
constexpr std::array<std::string_view, 12> kKnownKeys = {
    "listen",         "store",   "write_code",  "read_code",   "pipe_limit",
    "token_lifetime", "threads", "public_name", "trust_proxy", "max_connections_per_client",
    "tls_cert",       "tls_key"};
// The board's rights, size and the pacing of clients.
constexpr std::array<std::string_view, 12> kBoardGuardKeys = {"admin_code",
                                                              "max_entries",
                                                              "adds_per_second",
                                                              "add_burst",
                                                              "login_attempts_per_name",
                                                              "login_attempts_per_client",
                                                              "login_window",
                                                              "login_pause",
                                                              "pace_loopback",
                                                              "verify",
                                                              "verify_workers",
                                                              "verify_queue"};

std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

// Reads errno, so call it right after the failed system call, before anything else can change it.
std::string system_error(std::string_view what, const std::filesystem::path& path) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

}  // namespace

std::variant<ConfigValues, ConfigError> load_config(const std::filesystem::path& path) {
    ConfigValues config;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        // Only a file that does not exist counts as empty settings, with existed still false.
        // Other failures, such as a folder that may not be entered, are errors, so they are not
        // mistaken for a first start.
        if (errno == ENOENT) return config;
        return ConfigError{system_error("cannot read", path)};
    }
    config.existed = true;
    // The mask covers the group and other bits: 0644 & 077 is 044, so the file is tightened, while
    // 0600 and 0700 give 0 and stay as they are.
    if ((info.st_mode & 077) != 0) {
        if (::chmod(path.c_str(), 0600) != 0) {
            return ConfigError{system_error("cannot make owner-only:", path)};
        }
        config.warnings.push_back(path.string() +
                                  " was readable by others; its permissions are now 0600");
    }
    std::ifstream in(path);
    if (!in) return ConfigError{system_error("cannot read", path)};
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Blank and comment lines count too, so the number in an error matches what an editor
        // shows.
        ++number;
        const std::string_view text = trim(line);
        if (text.empty() || text.front() == '#') continue;
        // The first '=' splits the line, so a value may hold more of them. A '#' counts only at
        // the start of a line: "store = a#b" gives the value "a#b".
        const std::size_t equals = text.find('=');
        const std::string where = path.string() + ":" + std::to_string(number);
        if (equals == std::string_view::npos) {
            return ConfigError{where + ": expected 'key = value'"};
        }
        const std::string key(trim(text.substr(0, equals)));
        bool known = false;
        for (const std::string_view candidate : kKnownKeys) known |= key == candidate;
        for (const std::string_view candidate : kBoardGuardKeys) known |= key == candidate;
        if (!known) return ConfigError{where + ": unknown key '" + key + "'"};
        // A key that appears twice keeps its last value, and "key =" stores an empty string, which
        // still counts as set.
        config.values[key] = std::string(trim(text.substr(equals + 1)));
    }
    return config;
}

std::optional<ConfigError> append_config(
    const std::filesystem::path& path,
    const std::vector<std::pair<std::string, std::string>>& entries) {
    if (path.has_parent_path()) {
        if (auto error = ensure_private_directory(path.parent_path())) return error;
    }
    // Must be asked before open, which creates the file and would make it look old.
    const bool fresh = ::access(path.c_str(), F_OK) != 0;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return ConfigError{system_error("cannot write", path)};
    std::string text;
    if (fresh)
        text +=
            "# spaceshooter-online settings. Keep this file private: it holds the board's codes.\n";
    for (const auto& [key, value] : entries) text += key + " = " + value + "\n";
    const ssize_t written = ::write(fd, text.data(), text.size());
    // Success is reported only once the data has been flushed, since the caller goes on to use
    // codes that exist nowhere else.
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    if (written != static_cast<ssize_t>(text.size()) || !synced) {
        return ConfigError{system_error("cannot write", path)};
    }
    return std::nullopt;
}

std::optional<ConfigError> ensure_private_directory(const std::filesystem::path& path) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) return std::nullopt;
    // The root folder is its own parent and a bare name has none; both skip this step. An error
    // here is not returned, because the mkdir below then fails and reports it.
    if (path.has_parent_path() && path.parent_path() != path) {
        std::filesystem::create_directories(path.parent_path(), error);
    }
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        return ConfigError{system_error("cannot create", path)};
    }
    return std::nullopt;
}

}  // namespace online
