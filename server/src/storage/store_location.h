#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "storage/redis/redis_store.h"
#include "storage/storage.h"

namespace online {

struct SqliteLocation {
    std::filesystem::path file;  // empty: "board.sqlite3" in the data folder
};

using StoreLocation = std::variant<SqliteLocation, RedisAddress>;

// Reads a --store value: "sqlite", "sqlite:PATH" or "redis://HOST:PORT[/DB]".
std::optional<StoreLocation> parse_store_location(std::string_view text);

std::string describe(const StoreLocation& location, const std::filesystem::path& data_dir);

// Opens the backend; throws StoreError when it cannot.
std::unique_ptr<Storage> open_storage(const StoreLocation& location,
                                      const std::filesystem::path& data_dir);

}  // namespace online
