// What stands at a store file's path, told without changing it: the store and the command line
// use this so that the game never writes to, or moves aside, a file it did not make.
//
// The game's store marks itself with an SQLite application id when it is created. Stores made
// before the mark existed hold nothing but the `prefs` table; they are taken as ours too and
// get the mark when they are next opened.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

struct sqlite3;

namespace prefs {

// "SSHP" in the database header: this file is the game's preferences store.
constexpr int32_t kStoreApplicationId = 0x53534850;

enum class StoreFileKind {
    Missing,      // nothing there yet: the store creates it
    Empty,        // an empty file, which SQLite takes as an empty database
    Store,        // the game's store (marked, or an older one with only its table)
    Database,     // an SQLite database whose contents could not be read just now (locked)
    Damaged,      // has SQLite's header, but SQLite reports it corrupt or not a database
    Foreign,      // an SQLite database of another program
    NotDatabase,  // a file without SQLite's header
    Folder,       // a directory
    Special,      // a device, pipe or socket
    Unreadable,   // cannot be read (permissions, disk errors)
};

struct StoreFileCheck {
    StoreFileKind kind = StoreFileKind::Missing;
    std::string why;  // for the messages: what was found, in a few words
};

// Looks at the path (the file's first bytes, and its tables when the header leaves it open)
// and never writes to it.
StoreFileCheck InspectStoreFile(const std::filesystem::path& path);

// The part of the look that needs SQLite, on a connection already open (the store's own):
// the application id and the tables tell our store from another program's database. Sets
// `out` to Empty, Store or Foreign and returns SQLITE_OK, or returns the error that stopped
// the reading (busy, corrupt, not a database, ...) and leaves `out` alone.
int ClassifyDatabase(sqlite3* db, StoreFileCheck& out);

// The kinds a player may name with --prefs: the store opens (or creates, or when damaged moves
// aside) these; any other is refused.
bool MayOpenAsStore(StoreFileKind kind);

}  // namespace prefs
