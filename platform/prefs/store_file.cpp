/*
 * Decides what stands at a path by going from the cheapest evidence to the dearest: the file
 * system's answer, then the first 100 bytes, then a read-only SQLite query. InspectStoreFile stops
 * at the first step that settles the matter and reaches ClassifyDatabase only for a full header
 * with application id 0. ClassifyDatabase works on whatever connection it is given and leaves
 * closing it to the caller. MayOpenAsStore then turns the resulting kind into a yes or no.
 */
#include "platform/prefs/store_file.h"

#include <sqlite3.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

namespace prefs {

namespace {

constexpr char kMagic[] = "SQLite format 3";  // with its terminating zero: 16 bytes
constexpr size_t kHeaderSize = 100;
constexpr size_t kApplicationIdOffset = 68;

// Each byte is widened to unsigned before shifting, since a first byte of 0x80 or more would
// overflow a signed int. Bytes 53 53 48 50 (hex) give 0x53534850, the store's mark.
int32_t BigEndian32(const unsigned char* p) {
    return static_cast<int32_t>((static_cast<uint32_t>(p[0]) << 24) |
                                (static_cast<uint32_t>(p[1]) << 16) |
                                (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]));
}

bool IsDamage(int rc) {
    // Extended result codes keep the primary code in the low byte: 267 (SQLITE_CORRUPT_VTAB) masks
    // to 11, SQLITE_CORRUPT.
    rc &= 0xff;
    return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
}

}  // namespace

int ClassifyDatabase(sqlite3* db, StoreFileCheck& out) {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA application_id", -1, &s, nullptr);
    if (rc != SQLITE_OK) return rc;
    int32_t id = 0;
    rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) id = sqlite3_column_int(s, 0);
    sqlite3_finalize(s);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return rc;
    if (id == kStoreApplicationId) {
        out = {StoreFileKind::Store, "the game's store"};
        return SQLITE_OK;
    }
    if (id != 0) {
        out = {StoreFileKind::Foreign,
               "an SQLite database of another program (application id " + std::to_string(id) + ")"};
        return SQLITE_OK;
    }
    // Unmarked: empty, a store from before the mark, or someone else's.
    rc = sqlite3_prepare_v2(db, "SELECT type, name FROM sqlite_master", -1, &s, nullptr);
    if (rc != SQLITE_OK) return rc;
    int objects = 0;
    bool onlyOurTable = true;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        ++objects;
        const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
        // Indexes, views and triggers have rows here too, so a `prefs` table with a named index
        // beside it counts as foreign. The name match is case-sensitive.
        if (!type || !name || std::strcmp(type, "table") != 0 || std::strcmp(name, "prefs") != 0)
            onlyOurTable = false;
    }
    sqlite3_finalize(s);
    // A loop ended by an error has seen only some of the objects, so the flags prove nothing and
    // `out` stays as it was.
    if (rc != SQLITE_DONE) return rc;
    // Tested first because onlyOurTable is still true when there were no rows.
    if (objects == 0)
        out = {StoreFileKind::Empty, "an empty database"};
    else if (onlyOurTable)
        out = {StoreFileKind::Store, "the game's store"};
    else
        out = {StoreFileKind::Foreign, "an SQLite database of another program"};
    return SQLITE_OK;
}

StoreFileCheck InspectStoreFile(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    // Tested before `ec`, which may also be set when the file is simply absent.
    if (st.type() == fs::file_type::not_found) return {StoreFileKind::Missing, "no file yet"};
    if (ec) return {StoreFileKind::Unreadable, ec.message()};
    if (fs::is_directory(st)) return {StoreFileKind::Folder, "a folder"};
    // Must come before the open below, which could block on a pipe.
    if (!fs::is_regular_file(st)) return {StoreFileKind::Special, "not a regular file"};

    std::ifstream in(path, std::ios::binary);
    if (!in) return {StoreFileKind::Unreadable, std::strerror(errno)};
    std::array<unsigned char, kHeaderSize> header{};
    in.read(reinterpret_cast<char*>(header.data()), header.size());
    const auto got = static_cast<size_t>(in.gcount());
    if (got == 0) return {StoreFileKind::Empty, "an empty file"};
    // Lengths 1 to 15 end here as NotDatabase; 16 to 99 with the right magic fall through to
    // Damaged.
    if (got < sizeof kMagic || std::memcmp(header.data(), kMagic, sizeof kMagic) != 0)
        return {StoreFileKind::NotDatabase, "not an SQLite database"};
    if (got < kHeaderSize)
        return {StoreFileKind::Damaged, "an SQLite database cut short in its header"};
    const int32_t id = BigEndian32(header.data() + kApplicationIdOffset);
    if (id == kStoreApplicationId) return {StoreFileKind::Store, "the game's store"};
    if (id != 0)
        return {StoreFileKind::Foreign, "an SQLite database of another program (application id " +
                                            std::to_string(id) + ")"};

    // Unmarked: only its tables tell. Read-only, and no checkpoint when closing, so nothing of
    // the file changes.
    sqlite3* db = nullptr;
    // This answer stands if opening or reading fails for a reason other than damage, such as a
    // lock.
    StoreFileCheck result{StoreFileKind::Database, "an SQLite database"};
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_extended_result_codes(db, 1);
        rc = ClassifyDatabase(db, result);
    }
    if (rc != SQLITE_OK && IsDamage(rc))
        result = {StoreFileKind::Damaged, std::string("a damaged SQLite database (") +
                                              (db ? sqlite3_errmsg(db) : "out of memory") + ")"};
    // Closed only after the message is copied, as SQLite owns that text; a failed open can still
    // leave a handle to release.
    sqlite3_close(db);
    return result;
}

bool MayOpenAsStore(StoreFileKind kind) {
    switch (kind) {
        case StoreFileKind::Missing:
        case StoreFileKind::Empty:
        case StoreFileKind::Store:
        case StoreFileKind::Database:
        case StoreFileKind::Damaged:
            return true;
        case StoreFileKind::Foreign:
        case StoreFileKind::NotDatabase:
        case StoreFileKind::Folder:
        case StoreFileKind::Special:
        case StoreFileKind::Unreadable:
            return false;
    }
    // Reached only by a value outside the enum, which is refused.
    return false;
}

}  // namespace prefs
