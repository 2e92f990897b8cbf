/*
 * Combines the command line, the config file and the environment into one checked Settings object.
 * resolve_settings first finds the data folder and config path, then loads the file, and then
 * takes each setting through pick, which prefers the command line and remembers the origin for
 * error messages. A setting found in neither place keeps the value Settings started with. The
 * board's codes come last: missing ones are generated and appended to the config file, so an
 * invalid setting ends the work before anything new is stored.
 */
#include "app/settings.h"

#include <charconv>

#include "app/config_file.h"

namespace online {
namespace {

// Both names decide where existing data and codes are looked for; with another name, a server
// would no longer find its old file and would generate new codes.
constexpr const char* kAppFolder = "spaceshooter-online";
constexpr const char* kConfigName = "spaceshooter-online.conf";

// Accepts text only if all of it is a number from low to high, both included. from_chars skips no
// spaces and takes no leading '+', and the end check refuses leftovers: "12x" stops at the 'x'. A
// number too large for the type sets an error instead of wrapping, and "-1" is refused for
// unsigned types.
template <typename Number>
std::optional<Number> parse_in_range(std::string_view text, Number low, Number high) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    if (value < low || value > high) return std::nullopt;
    return value;
}

// Gives /data/spaceshooter-online for XDG_DATA_HOME=/data, and
// /home/u/.local/share/spaceshooter-online for HOME=/home/u. A relative or empty XDG_DATA_HOME is
// passed over in favour of HOME, so the folder does not depend on where the server was started.
std::optional<std::filesystem::path> default_data_dir(const EnvironmentLookup& env) {
    if (const auto xdg = env("XDG_DATA_HOME"); xdg && !xdg->empty() && xdg->front() == '/') {
        return std::filesystem::path(*xdg) / kAppFolder;
    }
    if (const auto home = env("HOME"); home && !home->empty()) {
        return std::filesystem::path(*home) / ".local" / "share" / kAppFolder;
    }
    return std::nullopt;
}

// The value of a setting and where it came from, for error messages.
struct Source {
    // Unset when neither the command line nor the config file has the setting; origin is then
    // empty and must not be used in a message.
    std::optional<std::string> value;
    std::string origin;
};

// Looks a setting up on the command line first, then in the config file. A given but empty option
// still wins, so "--threads=" is reported as an error rather than replaced by the file's value.
// Passing nullopt as from_line asks the file alone.
Source pick(const std::optional<std::string>& from_line, const char* option,
            const ConfigValues& config, const char* key, const std::filesystem::path& path) {
    if (from_line) return {from_line, std::string("option ") + option};
    if (const auto found = config.values.find(key); found != config.values.end()) {
        std::string origin = "'";
        origin.append(key).append("' in ").append(path.string());
        return {found->second, std::move(origin)};
    }
    return {std::nullopt, {}};
}

// Puts the origin in front, as in "option --threads: expected a whole number from 1 to 4096" or
// "'threads' in PATH: expected ...", so the user knows which place to correct.
SettingsError bad(const Source& source, std::string_view expected) {
    return SettingsError{source.origin + ": expected " + std::string(expected), 2};
}

// Like parse_in_range but for fractions, so "0.5" and "1e3" are both accepted.
std::optional<double> parse_rate(std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    // Written as a negated "in range" test because from_chars also reads "nan". Each comparison
    // with NaN is false, so this form refuses it, where "value < low || value > high" would let it
    // through.
    if (!(value >= 0.001 && value <= 1'000'000)) return std::nullopt;
    return value;
}

// The board's size and the pacing of clients; the administration code comes with the codes.
std::optional<SettingsError> resolve_board_guards(const CommandLine& line,
                                                  const ConfigValues& config,
                                                  const std::filesystem::path& path, Settings& s) {
    if (const Source v = pick(line.max_entries, "--max-entries", config, "max_entries", path);
        v.value) {
        const auto number = parse_in_range<std::size_t>(*v.value, 1, 100'000'000);
        if (!number) return bad(v, "a whole number from 1 to 100000000");
        s.max_entries = *number;
    }
    // An alias into s, so what is written through p lands in the caller's settings. On an error, s
    // keeps whatever was set up to then; resolve_settings returns the error instead of the
    // half-filled result.
    PacingLimits& p = s.pacing;
    if (const Source v =
            pick(line.adds_per_second, "--adds-per-second", config, "adds_per_second", path);
        v.value) {
        const auto rate = parse_rate(*v.value);
        if (!rate) return bad(v, "a number from 0.001 to 1000000");
        p.adds_per_second = *rate;
    }
    // One row per whole-number setting. The rows hold references to the command line's field and
    // to the limit to fill, so the table is of use only inside this call. The range is also
    // spelled out in the expected text, and the two must be changed together.
    const struct {
        const std::optional<std::string>& from_line;
        const char* option;
        const char* key;
        int low, high;
        const char* expected;
        int& target;
    } whole_numbers[] = {
        {line.add_burst, "--add-burst", "add_burst", 1, 1'000'000,
         "a whole number from 1 to 1000000", p.add_burst},
        {line.login_attempts_per_name, "--login-attempts-per-name", "login_attempts_per_name", 1,
         1000, "a whole number from 1 to 1000", p.login_attempts_per_name},
        {line.login_attempts_per_client, "--login-attempts-per-client", "login_attempts_per_client",
         1, 100'000, "a whole number from 1 to 100000", p.login_attempts_per_client},
    };
    // The rows are const, but target is a reference, so the limit behind it can still be assigned.
    // Parsing gives an int because low and high are ints.
    for (const auto& n : whole_numbers) {
        if (const Source v = pick(n.from_line, n.option, config, n.key, path); v.value) {
            const auto number = parse_in_range(*v.value, n.low, n.high);
            if (!number) return bad(v, n.expected);
            n.target = *number;
        }
    }
    // Both durations share one range and one message, so their rows carry neither.
    const struct {
        const std::optional<std::string>& from_line;
        const char* option;
        const char* key;
        std::chrono::seconds& target;
    } durations[] = {
        {line.login_window, "--login-window", "login_window", p.login_window},
        {line.login_pause, "--login-pause", "login_pause", p.login_pause},
    };
    for (const auto& d : durations) {
        if (const Source v = pick(d.from_line, d.option, config, d.key, path); v.value) {
            // 24 * 3600 is the 86400 named in the message. Zero is refused, so neither the window
            // nor the first pause can be switched off this way.
            const auto seconds = parse_in_range<long long>(*v.value, 1, 24 * 3600);
            if (!seconds) return bad(v, "seconds from 1 to 86400 (a day)");
            d.target = std::chrono::seconds(*seconds);
        }
    }
    if (const Source v = pick(line.pace_loopback, "--pace-loopback", config, "pace_loopback", path);
        v.value) {
        // Only these exact lowercase words count; "Yes", "true" or "1" is an error rather than a
        // silent no.
        if (*v.value != "yes" && *v.value != "no") return bad(v, "yes or no");
        p.pace_loopback = *v.value == "yes";
    }
    if (const Source v = pick(line.verify, "--verify", config, "verify", path); v.value) {
        if (*v.value != "on" && *v.value != "off") return bad(v, "on or off");
        s.verified_adds = *v.value == "on";
    }
    if (const Source v =
            pick(line.verify_workers, "--verify-workers", config, "verify_workers", path);
        v.value) {
        const auto number = parse_in_range(*v.value, 1, 1024);
        if (!number) return bad(v, "a whole number from 1 to 1024");
        s.verify_workers = *number;
    }
    if (const Source v = pick(line.verify_queue, "--verify-queue", config, "verify_queue", path);
        v.value) {
        const auto number = parse_in_range<std::size_t>(*v.value, 1, 100'000);
        if (!number) return bad(v, "a whole number from 1 to 100000");
        s.verify_queue = *number;
    }
    return std::nullopt;
}

// A DNS name as a Host header would carry it: labels of letters, digits and hyphens.
bool is_host_name(std::string_view name) {
    // Refusing a dot at either end here and ".." below leaves no empty label. 253 is the longest a
    // DNS name can be in text form.
    if (name.empty() || name.size() > 253 || name.front() == '.' || name.back() == '.') {
        return false;
    }
    for (const char c : name) {
        // Spelled out as ASCII ranges, so the result does not depend on the locale. A port or a
        // bracketed IPv6 address is refused because of its ':'.
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                             (c >= '0' && c <= '9') || c == '-' || c == '.';
        if (!allowed) return false;
    }
    return name.find("..") == std::string_view::npos;
}

// "a.example, b.example" into its names; false when one is not a host name.
bool add_host_names(std::string_view list, std::vector<std::string>& names) {
    std::size_t start = 0;
    // The <= gives the end of the list a round of its own, so an empty list or a trailing comma
    // yields an empty name and is refused. "a.example, b.example" has 20 characters: the first
    // round ends at the comma at 9, the second starts at 10 and ends at 20, and start becomes 21.
    while (start <= list.size()) {
        std::size_t end = list.find(',', start);
        if (end == std::string_view::npos) end = list.size();
        std::string_view name = list.substr(start, end - start);
        while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
        while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
        if (!is_host_name(name)) return false;
        // Names before a bad one have already been added when false is returned, so the caller
        // must give up on the list, as both callers here do.
        names.emplace_back(name);
        start = end + 1;
    }
    return true;
}

std::optional<SettingsError> resolve_connection_settings(const CommandLine& line,
                                                         const ConfigValues& config,
                                                         const std::filesystem::path& path,
                                                         Settings& s) {
    // Names on the command line replace the config file's list rather than add to it. Without
    // them, the file's names are added by the else branch's own condition, which is also what
    // detects a bad one.
    if (!line.public_names.empty()) {
        for (const std::string& list : line.public_names) {
            if (!add_host_names(list, s.public_names)) {
                return bad({list, "option --public-name"}, "host names such as game.example.org");
            }
        }
    } else if (const Source names = pick(std::nullopt, "", config, "public_name", path);
               names.value && !add_host_names(*names.value, s.public_names)) {
        return bad(names, "host names such as game.example.org, separated by commas");
    }
    // The flag can only turn this on, so it wins over "trust_proxy = no" in the file, and the
    // file's value is then not looked at. Turning it off means leaving out the flag and having no
    // "yes" in the file.
    if (line.trust_proxy) {
        s.trust_proxy = true;
    } else if (const Source trust = pick(std::nullopt, "", config, "trust_proxy", path);
               trust.value) {
        if (*trust.value != "yes" && *trust.value != "no") return bad(trust, "yes or no");
        s.trust_proxy = *trust.value == "yes";
    }
    if (const Source most = pick(line.max_connections_per_client, "--max-connections-per-client",
                                 config, "max_connections_per_client", path);
        most.value) {
        const auto number = parse_in_range<std::size_t>(*most.value, 1, 100'000);
        if (!number) return bad(most, "a whole number from 1 to 100000");
        s.max_connections_per_client = *number;
    }
    return std::nullopt;
}

// Both files or neither; whether they hold a usable certificate and key is checked when they
// are loaded.
std::optional<SettingsError> resolve_tls_settings(const CommandLine& line,
                                                  const ConfigValues& config,
                                                  const std::filesystem::path& path, Settings& s) {
    // Each is picked on its own, so the certificate may come from the command line and the key
    // from the config file.
    const Source cert = pick(line.tls_cert, "--tls-cert", config, "tls_cert", path);
    const Source key = pick(line.tls_key, "--tls-key", config, "tls_key", path);
    // An empty value counts as given, so without these checks "--tls-cert=" would pass the pair
    // test below with an empty file name.
    if (cert.value && cert.value->empty()) return bad(cert, "a certificate file");
    if (key.value && key.value->empty()) return bad(key, "a private key file");
    // True when exactly one of the two is given. The message is then attached to the one that is
    // present, since only that one has an origin to name.
    if (cert.value.has_value() != key.value.has_value()) {
        return cert.value ? bad(cert, "a key as well (--tls-key, or tls_key in the config file)")
                          : bad(key,
                                "a certificate as well (--tls-cert, or tls_cert in the "
                                "config file)");
    }
    if (cert.value) {
        s.tls_cert = *cert.value;
        s.tls_key = *key.value;
    }
    return std::nullopt;
}

// Names what was generated, never the values: "generated the board's write and read codes
// and its administration code; ...".
std::string generated_notice(const std::vector<std::pair<std::string, std::string>>& generated,
                             const std::filesystem::path& path) {
    // Expects at least one generated code, as its caller makes sure; with none, the text would
    // wrongly speak of a read code.
    bool write = false, read = false, admin = false;
    for (const auto& [key, value] : generated) {
        write |= key == "write_code";
        read |= key == "read_code";
        admin |= key == "admin_code";
    }
    // "read code" is also what comes out when only the administration code was generated; the next
    // line then replaces it. With all three the text becomes "write and read codes and its
    // administration code".
    std::string what = write && read ? "write and read codes" : write ? "write code" : "read code";
    if (admin) what = write || read ? what + " and its administration code" : "administration code";
    // True when at least two of the three were generated, which decides between "they are" and "it
    // is".
    const bool several = (write && read) || (admin && (write || read));
    std::string notice = "generated the board's " + what + (several ? "; they are" : "; it is") +
                         " kept in " + path.string() + " (readable by its owner only)";
    if (write || read) notice += "; give the game the same write and read codes";
    if (admin) notice += "; the administration code alone clears the board and deletes entries";
    return notice;
}

}  // namespace

// Splits at the last colon, so "[::1]:8080" gives "::1" and 8080, while "::1:8080" is refused
// because its host part still holds a colon. Whether the host is a real address is not checked
// here. host and port are written only on success.
bool parse_listen_address(std::string_view text, std::string& host, int& port) {
    const std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    std::string_view host_part = text.substr(0, colon);
    if (host_part.front() == '[') {
        // Three characters are the least that leave something between the brackets, so "[]:80" is
        // refused.
        if (host_part.size() < 3 || host_part.back() != ']') return false;
        host_part = host_part.substr(1, host_part.size() - 2);
    } else if (host_part.find(':') != std::string_view::npos) {
        return false;  // an IPv6 address needs brackets
    }
    // Port 0 is allowed and asks the system for a free one. "host:" fails because the text after
    // the colon is empty.
    const std::optional<int> number = parse_in_range(text.substr(colon + 1), 0, 65535);
    if (!number) return false;
    host = std::string(host_part);
    port = *number;
    return true;
}

std::variant<ResolvedSettings, SettingsError> resolve_settings(const CommandLine& line,
                                                               const EnvironmentLookup& env) {
    ResolvedSettings result;
    Settings& s = result.settings;

    // Needed even with --config, since the data folder is a setting of its own; with no way to
    // find one, the server's settings cannot be resolved.
    if (line.data_dir) {
        if (line.data_dir->empty()) return SettingsError{"option --data-dir: expected a folder", 2};
        s.data_dir = *line.data_dir;
    } else if (auto dir = default_data_dir(env)) {
        s.data_dir = *dir;
    } else {
        return SettingsError{"no data folder: set HOME or XDG_DATA_HOME, or give --data-dir", 2};
    }
    s.config_path = line.config ? std::filesystem::path(*line.config) : s.data_dir / kConfigName;

    auto loaded = load_config(s.config_path);
    if (auto* error = std::get_if<ConfigError>(&loaded)) return SettingsError{error->message, 2};
    // Refers into loaded, which therefore has to outlive the checks below.
    const ConfigValues& config = std::get<ConfigValues>(loaded);
    result.notices = config.warnings;
    // Refers to the path inside result, so config_path must not change from here on.
    const auto& path = s.config_path;

    if (const Source listen = pick(line.listen, "--listen", config, "listen", path); listen.value) {
        if (!parse_listen_address(*listen.value, s.host, s.port)) {
            return bad(listen, "HOST:PORT, such as 127.0.0.1:8080");
        }
    }
    if (const Source store = pick(line.store, "--store", config, "store", path); store.value) {
        const auto location = parse_store_location(*store.value);
        if (!location) return bad(store, "sqlite, sqlite:PATH or redis://HOST:PORT[/DB]");
        s.store = *location;
    }
    if (const Source limit = pick(line.pipe_limit, "--pipe-limit", config, "pipe_limit", path);
        limit.value) {
        const auto number = parse_in_range<std::size_t>(*limit.value, 1, 1'000'000);
        if (!number) return bad(limit, "a whole number from 1 to 1000000");
        s.pipe_limit = *number;
    }
    if (const Source lifetime =
            pick(line.token_lifetime, "--token-lifetime", config, "token_lifetime", path);
        lifetime.value) {
        // The upper limit is 2592000 seconds. The LL keeps the product in the type that
        // parse_in_range is asked for.
        const auto seconds = parse_in_range<long long>(*lifetime.value, 1, 30LL * 24 * 3600);
        if (!seconds) return bad(lifetime, "seconds from 1 to 2592000 (30 days)");
        s.token_lifetime = std::chrono::seconds(*seconds);
    }
    if (const Source threads = pick(line.threads, "--threads", config, "threads", path);
        threads.value) {
        const auto number = parse_in_range(*threads.value, 1, 4096);
        if (!number) return bad(threads, "a whole number from 1 to 4096");
        s.threads = *number;
    }
    if (auto error = resolve_connection_settings(line, config, path, s)) return *error;
    if (auto error = resolve_tls_settings(line, config, path, s)) return *error;

    if (auto error = resolve_board_guards(line, config, path, s)) return *error;

    // Collects only the codes made here. One given on the command line is used for this run but
    // not stored, so a later start without the option and without a stored code generates a new
    // one.
    std::vector<std::pair<std::string, std::string>> generated;
    const Source write = pick(line.write_code, "--write-code", config, "write_code", path);
    if (write.value) {
        // A given code of the wrong form is an error and is not replaced by a generated one, which
        // would lock out those who hold the old code.
        if (!is_valid_write_code(*write.value)) return bad(write, "44 letters and digits");
        s.codes.write_code = *write.value;
    } else {
        s.codes.write_code = generate_write_code();
        generated.emplace_back("write_code", s.codes.write_code);
    }
    const Source read = pick(line.read_code, "--read-code", config, "read_code", path);
    if (read.value) {
        if (!is_valid_read_code(*read.value)) return bad(read, "24 lowercase hex digits");
        s.codes.read_code = *read.value;
    } else {
        s.codes.read_code = generate_read_code();
        generated.emplace_back("read_code", s.codes.read_code);
    }
    const Source admin = pick(line.admin_code, "--admin-code", config, "admin_code", path);
    if (admin.value) {
        if (!is_valid_admin_code(*admin.value)) return bad(admin, "44 letters and digits");
        s.codes.admin_code = *admin.value;
    } else {
        s.codes.admin_code = generate_admin_code();
        generated.emplace_back("admin_code", s.codes.admin_code);
    }
    // The administration code alone may clear the board or delete entries, so sharing it with the
    // write code would give that right to every game. The check comes before the append, so a
    // refused pair does not reach the file.
    if (s.codes.admin_code == s.codes.write_code) {
        return SettingsError{
            "the administration code must differ from the write code, which "
            "every game client holds",
            2};
    }
    // Stored before the settings are returned, so the server does not run with codes it would
    // forget. The next start finds them in the file and generates nothing. A failed write carries
    // 1, where the other errors here carry 2.
    if (!generated.empty()) {
        if (auto error = append_config(path, generated)) return SettingsError{error->message, 1};
        result.notices.push_back(generated_notice(generated, path));
    }
    return result;
}

}  // namespace online
