/*
 * Turns the text of a store setting into a location, describes that location, and opens the
 * matching backend. Parsing touches neither disk nor network and reports bad input as nullopt;
 * failures to open come later, from open_storage. describe and open_storage both get the path from
 * sqlite_file, so the file named is the file opened.
 */
#include "storage/store_location.h"

#include <charconv>

#include "storage/sqlite/sqlite_store.h"

namespace online {
namespace {

constexpr std::string_view kRedisScheme = "redis://";
constexpr const char* kRedisKeyPrefix = "spaceshooter-online:";

// Accepts a number only if it fills the whole text and lies within low and high, both included.
// "80x", "+80", an empty text and a value too large for int all give nullopt.
std::optional<int> parse_number(std::string_view text, int low, int high) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    if (value < low || value > high) return std::nullopt;
    return value;
}

std::filesystem::path sqlite_file(const SqliteLocation& location,
                                  const std::filesystem::path& data_dir) {
    return location.file.empty() ? data_dir / "board.sqlite3" : location.file;
}

}  // namespace

// For Redis, the part after the scheme is taken apart from the right: "cache:7000/2" yields
// database 2, then port 7000, then host "cache". A missing port or database leaves that field as
// RedisAddress initialised it, but a bare trailing "/" or ":" is refused.
std::optional<StoreLocation> parse_store_location(std::string_view text) {
    if (text == "sqlite") return SqliteLocation{};
    if (text.starts_with("sqlite:")) {
        const std::string_view file = text.substr(7);
        if (file.empty()) return std::nullopt;
        return SqliteLocation{std::filesystem::path(file)};
    }
    if (!text.starts_with(kRedisScheme)) return std::nullopt;
    std::string_view rest = text.substr(kRedisScheme.size());
    RedisAddress address;
    if (const std::size_t slash = rest.find('/'); slash != std::string_view::npos) {
        const std::optional<int> database = parse_number(rest.substr(slash + 1), 0, 65535);
        if (!database) return std::nullopt;
        address.database = *database;
        rest = rest.substr(0, slash);
    }
    const std::size_t colon = rest.rfind(':');
    if (colon == std::string_view::npos) {
        address.host = std::string(rest);
    } else {
        const std::optional<int> port = parse_number(rest.substr(colon + 1), 1, 65535);
        if (!port) return std::nullopt;
        address.port = *port;
        address.host = std::string(rest.substr(0, colon));
    }
    // Strips the brackets of an IPv6 host before the check for an empty host, so "[]" is refused
    // too.
    if (address.host.size() >= 2 && address.host.front() == '[' && address.host.back() == ']') {
        address.host = address.host.substr(1, address.host.size() - 2);
    }
    // "@" would mean credentials in the address, which then show up in process lists.
    if (address.host.empty() || address.host.find('@') != std::string::npos) return std::nullopt;
    return address;
}

std::string describe(const StoreLocation& location, const std::filesystem::path& data_dir) {
    if (const auto* sqlite = std::get_if<SqliteLocation>(&location)) {
        return "SQLite file " + sqlite_file(*sqlite, data_dir).string();
    }
    // std::get throws for any other alternative, so a third kind of location needs its own branch
    // here and in open_storage.
    const auto& redis = std::get<RedisAddress>(location);
    return "Redis at " + redis.host + ":" + std::to_string(redis.port) + " database " +
           std::to_string(redis.database);
}

std::unique_ptr<Storage> open_storage(const StoreLocation& location,
                                      const std::filesystem::path& data_dir) {
    if (const auto* sqlite = std::get_if<SqliteLocation>(&location)) {
        return std::make_unique<SqliteStore>(sqlite_file(*sqlite, data_dir).string());
    }
    return std::make_unique<RedisStore>(std::get<RedisAddress>(location), kRedisKeyPrefix);
}

}  // namespace online
