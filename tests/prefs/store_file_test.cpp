// Telling what stands at a store path without changing it: what --prefs accepts or refuses.
#include "platform/prefs/store_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "platform/prefs/sqlite_store.h"
#include "tests/prefs/test_support.h"

namespace prefs {
namespace {

using test::RawDb;
using test::TempFolder;

// Sets up one or more examples of each kind, takes a snapshot, inspects them all and compares the
// folder with the snapshot.
TEST(StoreFile, TellsWhatStandsAtThePathAndChangesNothing) {
    TempFolder dir;
    {
        // Closing the store at the end of this scope lets SQLite fold its WAL back into ours.db
        // before the file is inspected.
        SqliteStore store(dir / "ours.db");
        store.SetInt("TotalStars", 1);
    }
    test::WriteFile(dir / "empty.db", "");
    // Begins with "SQLite" but lacks the full signature, so matching just the first word would
    // misjudge it.
    test::WriteFile(dir / "notes.txt", "SQLite is mentioned here, but later\n");
    // The signature is 15 characters plus a NUL, hence the length 16. With "cut" the file has 19
    // bytes, far less than the 100-byte database header.
    test::WriteFile(dir / "short.db", std::string("SQLite format 3\0", 16) + "cut");
    {
        // An older, unmarked store whose list of tables (on the first page, past the header)
        // is overwritten.
        RawDb older(dir / "broken.db");
        older.Exec(
            "PRAGMA journal_mode=DELETE; CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, "
            "type INTEGER NOT NULL, value) WITHOUT ROWID");
    }
    std::string broken = test::ReadFile(dir / "broken.db");
    // Bytes 0 to 99 are the database header and stay intact. Bytes 100 to 299 are replaced by as
    // many others, so the file keeps its size.
    broken.replace(100, 200, std::string(200, 'x'));
    test::WriteFile(dir / "broken.db", broken);
    {
        RawDb db(dir / "other.db");
        db.Exec("PRAGMA journal_mode=DELETE; CREATE TABLE songs (title TEXT)");
        RawDb marked(dir / "marked.db");
        marked.Exec("PRAGMA journal_mode=DELETE; PRAGMA application_id=77; CREATE TABLE t (x)");
        RawDb bare(dir / "bare.db");
        // Setting user_version writes a real database file without any tables, which counts as
        // Empty although it has bytes.
        bare.Exec("PRAGMA journal_mode=DELETE; PRAGMA user_version=1");
    }
    std::filesystem::create_directory(dir / "folder");
    // Opening a pipe for reading normally blocks until a writer appears, so a careless inspection
    // would hang here.
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);

    const struct {
        const char* name;
        StoreFileKind kind;
        bool mayOpen;
    } cases[] = {
        {"missing.db", StoreFileKind::Missing, true},
        {"empty.db", StoreFileKind::Empty, true},
        {"bare.db", StoreFileKind::Empty, true},
        {"ours.db", StoreFileKind::Store, true},
        {"broken.db", StoreFileKind::Damaged, true},
        {"short.db", StoreFileKind::Damaged, true},
        {"other.db", StoreFileKind::Foreign, false},
        {"marked.db", StoreFileKind::Foreign, false},
        {"notes.txt", StoreFileKind::NotDatabase, false},
        {"folder", StoreFileKind::Folder, false},
        {"pipe", StoreFileKind::Special, false},
    };
    // Taken once the connections above are closed. A journal file left behind, or missing.db being
    // created, would show up as an extra name.
    const auto before = test::Snapshot(dir);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const StoreFileCheck check = InspectStoreFile(dir / c.name);
        EXPECT_EQ(check.kind, c.kind) << check.why;
        EXPECT_FALSE(check.why.empty());
        EXPECT_EQ(MayOpenAsStore(check.kind), c.mayOpen);
    }
    EXPECT_EQ(test::Snapshot(dir), before);
}

}  // namespace
}  // namespace prefs
