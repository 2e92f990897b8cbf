#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace online {

// What the command line asked for; unset values fall back to the config file, then defaults.
struct CommandLine {
    bool help = false;
    bool version = false;
    std::optional<std::string> listen;
    std::optional<std::string> store;
    std::optional<std::string> config;
    std::optional<std::string> data_dir;
    std::optional<std::string> write_code;
    std::optional<std::string> read_code;
    std::optional<std::string> pipe_limit;
    std::optional<std::string> token_lifetime;
    std::optional<std::string> threads;
    std::optional<std::string> web;  // the folder of the game's browser build

    // Who may connect and how the client is named.
    std::vector<std::string> public_names;  // each --public-name value, comma lists as given
    bool trust_proxy = false;
    std::optional<std::string> max_connections_per_client;
    // The board's rights, size and the pacing of clients.
    std::optional<std::string> admin_code;
    std::optional<std::string> max_entries;
    std::optional<std::string> adds_per_second;
    std::optional<std::string> add_burst;
    std::optional<std::string> login_attempts_per_name;
    std::optional<std::string> login_attempts_per_client;
    std::optional<std::string> login_window;
    std::optional<std::string> login_pause;
    std::optional<std::string> pace_loopback;

    // Verified runs: whether adds need one, and how many runs are flown and wait at once.
    std::optional<std::string> verify;
    std::optional<std::string> verify_workers;
    std::optional<std::string> verify_queue;

    // HTTPS: the server's certificate chain and private key (PEM files).
    std::optional<std::string> tls_cert;
    std::optional<std::string> tls_key;
};

struct UsageError {
    std::string message;
};

// Accepts "--name value" and "--name=value". Values are checked later, with the config file's.
std::variant<CommandLine, UsageError> parse_command_line(int argc, const char* const* argv);

std::string usage_text();

}  // namespace online
