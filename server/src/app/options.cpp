/*
 * Turns the program's arguments into a CommandLine of unchecked strings and supplies the help
 * text. Each argument is tried as a flag, then as the repeatable --public-name, then against two
 * tables that tie an option's name to the field it fills. The first argument that does not fit
 * ends parsing with a UsageError. Values are stored as typed, so a field left unset means the
 * option was absent, which lets later code fall back to the config file.
 */
#include "app/options.h"

#include <array>
#include <string_view>
#include <utility>

namespace online {
namespace {

// Ties an option to a CommandLine member through a pointer to that member, so one piece of parsing
// code serves the whole table. A new option that takes a value needs only a field, a row and a
// line in the help text to be parsed.
struct ValueOption {
    std::string_view name;
    std::optional<std::string> CommandLine::*field;
};

// The size must match the rows: a spare one would have an empty name and a null member pointer,
// which an argument such as "=x" would select. --config, --data-dir and --web have no key in the
// config file; the first two decide where that file is found.
constexpr std::array<ValueOption, 13> kValueOptions = {{
    {"--listen", &CommandLine::listen},
    {"--store", &CommandLine::store},
    {"--config", &CommandLine::config},
    {"--data-dir", &CommandLine::data_dir},
    {"--write-code", &CommandLine::write_code},
    {"--read-code", &CommandLine::read_code},
    {"--pipe-limit", &CommandLine::pipe_limit},
    {"--token-lifetime", &CommandLine::token_lifetime},
    {"--threads", &CommandLine::threads},
    {"--web", &CommandLine::web},
    {"--max-connections-per-client", &CommandLine::max_connections_per_client},
    {"--tls-cert", &CommandLine::tls_cert},
    {"--tls-key", &CommandLine::tls_key},
}};

// The board's rights, size and the pacing of clients.
constexpr std::array<ValueOption, 12> kBoardGuardOptions = {{
    {"--admin-code", &CommandLine::admin_code},
    {"--max-entries", &CommandLine::max_entries},
    {"--adds-per-second", &CommandLine::adds_per_second},
    {"--add-burst", &CommandLine::add_burst},
    {"--login-attempts-per-name", &CommandLine::login_attempts_per_name},
    {"--login-attempts-per-client", &CommandLine::login_attempts_per_client},
    {"--login-window", &CommandLine::login_window},
    {"--login-pause", &CommandLine::login_pause},
    {"--pace-loopback", &CommandLine::pace_loopback},
    {"--verify", &CommandLine::verify},
    {"--verify-workers", &CommandLine::verify_workers},
    {"--verify-queue", &CommandLine::verify_queue},
}};

}  // namespace

// Starts at 1 because argv[0] is the program's name. An option may take the following argument as
// its value, so i can advance twice in one round.
std::variant<CommandLine, UsageError> parse_command_line(int argc, const char* const* argv) {
    CommandLine line;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // Parsing goes on after --help and --version, so a wrong argument later on the line still
        // gives a UsageError rather than the help.
        if (argument == "--help" || argument == "-h") {
            line.help = true;
            continue;
        }
        if (argument == "--version") {
            line.version = true;
            continue;
        }
        const std::size_t equals = argument.find('=');
        // Without an '=', equals is npos and substr returns the whole argument. "--threads=8"
        // gives the name "--threads"; "--threads" gives itself.
        const std::string_view name = argument.substr(0, equals);
        // Who may connect and how the client is named.
        if (argument == "--trust-proxy") {
            // The whole argument was compared, not just the name, so the flag takes no value:
            // "--trust-proxy=yes" matches nothing and ends as an unknown option.
            line.trust_proxy = true;
            continue;
        }
        // Handled apart from the tables because its values collect in a vector, where a table
        // option may be given only once. Comma lists are kept whole here and split when the
        // settings are resolved.
        if (name == "--public-name") {  // may be given more than once
            if (equals != std::string_view::npos) {
                line.public_names.emplace_back(argument.substr(equals + 1));
            } else if (i + 1 < argc) {
                line.public_names.emplace_back(argv[++i]);
            } else {
                return UsageError{"option '--public-name' needs a value"};
            }
            continue;
        }
        // Names are unique across both tables, so the order of the two searches does not matter.
        // Only exact names match; shortened ones are refused.
        const ValueOption* option = nullptr;
        for (const ValueOption& candidate : kValueOptions) {
            if (candidate.name == name) option = &candidate;
        }
        for (const ValueOption& candidate : kBoardGuardOptions) {
            if (candidate.name == name) option = &candidate;
        }
        if (!option) return UsageError{"unknown option '" + std::string(name) + "'"};
        std::string value;
        // "--listen=" gives an empty value that still counts as given, so it hides the config
        // file's entry instead of falling back to it.
        if (equals != std::string_view::npos) {
            value = std::string(argument.substr(equals + 1));
        } else if (i + 1 < argc) {
            // The next argument is taken whatever it looks like. In "--listen --threads 4",
            // "--threads" becomes the address and "4" is then refused as an unknown option.
            value = argv[++i];
        } else {
            return UsageError{"option '" + std::string(name) + "' needs a value"};
        }
        // A repeat is refused even when both values are equal, unlike the config file, where the
        // last line wins.
        if (line.*(option->field)) {
            return UsageError{"option '" + std::string(name) + "' given twice"};
        }
        line.*(option->field) = std::move(value);
    }
    return line;
}

// The defaults and limits below are plain text, tied to no constant, so a change to a setting has
// to be repeated here by hand.
std::string usage_text() {
    // The raw string keeps spaces and line breaks exactly as typed. It starts right after the
    // opening parenthesis, so no blank line comes first, and it ends at the first closing
    // parenthesis followed by a double quote, which the text itself must not contain.
    return R"(Usage: spaceshooter-online [OPTIONS]

The game's online services: the high-score board under /lb/ and the social
identity service (login, first names, avatars) under /social/.

Options:
  --listen HOST:PORT       address to serve on (default 127.0.0.1:8080; port 0
                           picks a free port; IPv6 as [::1]:8080)
  --store STORE            sqlite (default: board.sqlite3 in the data folder),
                           sqlite:PATH, or redis://HOST:PORT[/DB]
  --config PATH            config file (default: spaceshooter-online.conf in
                           the data folder)
  --data-dir DIR           data folder (default: $XDG_DATA_HOME/spaceshooter-online
                           or ~/.local/share/spaceshooter-online)
  --write-code CODE        the board's write code (44 letters and digits)
  --read-code CODE         the board's read code (24 lowercase hex digits)
  --pipe-limit N           most entries a board download returns (default 1000)
  --token-lifetime SECS    how long an access token stays valid (default 3600)
  --threads N              requests handled at once (default 128)
  --web DIR                also serve the game for browsers from DIR (the
                           build/web folder that scripts/web makes) at /,
                           with the page's board settings (this server's
                           address and codes) at /online-settings.json
  --public-name NAME       with --web, a DNS name the server is reached by
                           (repeatable, or a comma list); requests for any
                           other name than these, an IP address or localhost
                           are refused (421)
  --trust-proxy            behind your own reverse proxy: take the client's
                           address from the last X-Forwarded-For hop
  --max-connections-per-client N
                           open connections one address may hold (default 64)
  --tls-cert FILE          serve HTTPS instead of HTTP on the same address, with
                           this certificate chain (PEM; the server's own first)
  --tls-key FILE           and this private key (PEM, unencrypted, not readable
                           by other users: chmod 600)

The board's rights, size and pacing:
  --admin-code CODE        the administration code (44 letters and digits), the
                           only code that clears the board or deletes entries;
                           no client or page is given it
  --max-entries N          most entries the board holds (default 100000); when
                           full, a new score above the lowest takes its place
  --adds-per-second RATE   adds each client may send, on average (default 1)
  --add-burst N            adds a client may send at once (default 20)
  --login-attempts-per-name N
                           logins judged per name and client within the window
                           before a pause (default 5)
  --login-attempts-per-client N
                           logins judged per client, for any names (default 20)
  --login-window SECS      the window those attempts are counted in (default 600)
  --login-pause SECS       the first pause; each further one doubles, up to an
                           hour (default 60)
  --pace-loopback yes|no   whether clients on this machine are paced (default
                           yes; benchmarks say no)

Verified runs (the game uploads each run's recording; the server flies it again):
  --verify on|off          on (default): an add lands only when the name holds a
                           verified run of at least that score; off: adds land
                           as they come, verified runs are still taken and marked
  --verify-workers N       runs flown at the same time, each in a worker process
                           of its own at a lower priority (default: half the
                           processors, at least 1)
  --verify-queue N         uploads waiting for a worker; more are answered 503
                           (default 16)

  --help                   show this help and exit
  --version                show the version and exit

Without codes from the command line or the config file, the server generates
them on first start and stores them in the config file (owner-only access).
Options given on the command line win over the config file.
)";
}

}  // namespace online
