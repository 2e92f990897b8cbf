#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/options.h"
#include "board/board_codes.h"
#include "pacing/pacing_limits.h"
#include "storage/store_location.h"

namespace online {

struct Settings {
    std::filesystem::path data_dir;
    std::filesystem::path config_path;
    std::string host = "127.0.0.1";
    int port = 8080;
    StoreLocation store = SqliteLocation{};
    BoardCodes codes;
    std::size_t pipe_limit = 1000;
    std::chrono::seconds token_lifetime{3600};
    int threads = 128;
    std::size_t max_entries = 100'000;
    PacingLimits pacing;
    // Verified runs (see runs/verifier_pool.h).
    bool verified_adds = true;
    int verify_workers = 0;  // 0: half the processors, at least 1
    std::size_t verify_queue = 16;

    // Who may connect and how the client is named.
    std::vector<std::string> public_names;
    bool trust_proxy = false;
    std::size_t max_connections_per_client = 64;

    // HTTPS when both are set (checked and loaded at start by TlsContext::load).
    std::optional<std::filesystem::path> tls_cert;
    std::optional<std::filesystem::path> tls_key;
};

struct ResolvedSettings {
    Settings settings;
    std::vector<std::string> notices;  // for the operator; never holds a code
};

struct SettingsError {
    std::string message;
    int exit_code = 2;  // 2 for a bad value, 1 when a file could not be written
};

using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;

// Merges the command line, the config file and the defaults (in that order of precedence).
// Generates the board's codes when neither gives them and stores them in the config file.
std::variant<ResolvedSettings, SettingsError> resolve_settings(const CommandLine& line,
                                                               const EnvironmentLookup& env);

// "HOST:PORT" or "[IPV6]:PORT".
bool parse_listen_address(std::string_view text, std::string& host, int& port);

}  // namespace online
