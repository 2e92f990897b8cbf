// The SQLite store's tickets, recording digests and verified runs. They are rare next to board
// traffic (one upload per run), so their statements are prepared on each use.
#include "storage/sqlite/sqlite_store.h"
#include "storage/store_error.h"

namespace online {
namespace {

// Tickets are kept a day past their expiry, so that a late upload hears "expired" rather
// than "unknown"; after that they are forgotten.
constexpr std::int64_t kForgetTicketsAfterMs = 24 * 3600 * 1000;

}  // namespace

// Both statements run in one job on the writer. used_by is left out of the insert and so starts as
// NULL, which is how an unused ticket is recognised. A token hash that is already stored makes the
// insert throw.
void SqliteStore::save_ticket(std::string_view token_hash, const StoredTicket& ticket,
                              std::int64_t now_ms) {
    writer_->run([&](SqliteDatabase& db) {
        // The cutoff lies 86,400,000 ms before now: a ticket that expired 23 hours ago stays, one
        // that expired 25 hours ago goes.
        SqliteStatement(db, "DELETE FROM run_tickets WHERE expires_at_ms < ?1")
            .bind(1, now_ms - kForgetTicketsAfterMs)
            .run();
        SqliteStatement(db,
                        "INSERT INTO run_tickets (token_hash, seed, issued_at_ms, expires_at_ms) "
                        "VALUES (?1, ?2, ?3, ?4)")
            .bind_text(1, token_hash)
            .bind(2, static_cast<std::int64_t>(ticket.seed))
            .bind(3, ticket.issued_at_ms)
            .bind(4, ticket.expires_at_ms)
            .run();
    });
}

// An expired ticket is still returned, with its times, so the caller has to compare expires_at_ms
// itself. Empty means that the hash is not stored.
std::optional<StoredTicket> SqliteStore::find_ticket(std::string_view token_hash) {
    std::optional<StoredTicket> found;
    with_reader([&](SqliteDatabase& db) {
        SqliteStatement query(db,
                              "SELECT seed, issued_at_ms, expires_at_ms, used_by IS NOT NULL "
                              "FROM run_tickets WHERE token_hash = ?1");
        if (!query.bind_text(1, token_hash).step()) return;
        StoredTicket ticket;
        // save_ticket() stored the seed as a signed number because SQLite has no unsigned 64-bit
        // type. Casting back restores it: 2^64 - 1 is stored as -1.
        ticket.seed = static_cast<std::uint64_t>(query.column_int64(0));
        ticket.issued_at_ms = query.column_int64(1);
        ticket.expires_at_ms = query.column_int64(2);
        ticket.used = query.column_int64(3) != 0;
        found = ticket;
    });
    return found;
}

// The selected value does not matter; step() is true exactly when a row exists.
bool SqliteStore::knows_recording(std::string_view digest) {
    bool known = false;
    with_reader([&](SqliteDatabase& db) {
        known = SqliteStatement(db, "SELECT 1 FROM run_digests WHERE digest = ?1")
                    .bind_text(1, digest)
                    .step();
    });
    return known;
}

// Checks and writes share one writer job, so no other job on that thread can use the ticket in
// between. The order is ticket, digest, then best run, and each refusal returns before anything
// has been written. An empty token_hash means a run without a ticket, which skips both the ticket
// check and its marking.
AcceptOutcome SqliteStore::accept_run(std::string_view token_hash, std::string_view digest,
                                      std::string_view name, const VerifiedRun& run) {
    AcceptOutcome outcome = AcceptOutcome::accepted;
    writer_->run([&](SqliteDatabase& db) {
        if (!token_hash.empty()) {
            SqliteStatement ticket(db, "SELECT used_by FROM run_tickets WHERE token_hash = ?1");
            if (!ticket.bind_text(1, token_hash).step()) {
                outcome = AcceptOutcome::ticket_missing;
                return;
            }
            // used_by holds the digest of the recording that spent the ticket, and NULL reads as
            // empty here.
            const std::string used_by = ticket.column_bytes(0);
            if (!used_by.empty()) {
                // The same recording again: its first answer was lost on the way.
                outcome = used_by == digest ? AcceptOutcome::accepted : AcceptOutcome::ticket_used;
                return;
            }
        }
        // The insert doubles as the duplicate check: on a known digest it does nothing and
        // changes() is 0. It comes before the ticket is marked, so a known recording sent with a
        // fresh ticket does not use that ticket up. changes() describes the latest write, so no
        // other write may slip in between.
        SqliteStatement keep_digest(
            db,
            "INSERT INTO run_digests (digest, accepted_at) VALUES (?1, ?2) ON CONFLICT DO NOTHING");
        keep_digest.bind_text(1, digest).bind(2, run.verified_at).run();
        if (db.changes() == 0) {
            outcome = AcceptOutcome::already_known;
            return;
        }
        if (!token_hash.empty()) {
            SqliteStatement(db, "UPDATE run_tickets SET used_by = ?2 WHERE token_hash = ?1")
                .bind_text(1, token_hash)
                .bind_text(2, digest)
                .run();
        }
        SqliteStatement best(db, "SELECT score FROM verified_runs WHERE name = ?1");
        // Only a higher score replaces the stored run: with 900 stored, another 900 returns here
        // and 901 goes on. The run is still accepted, with its digest kept and its ticket spent.
        if (best.bind_blob(1, name).step() && best.column_int64(0) >= run.score) return;
        // There is one row per name, so the new run overwrites all fields of the old one,
        // including its recording. Otherwise the score and the recording could belong to different
        // runs.
        SqliteStatement(db,
                        "INSERT INTO verified_runs (name, score, stars, offline, verified_at, "
                        "recording) VALUES (?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT (name) DO UPDATE "
                        "SET score = excluded.score, stars = excluded.stars, offline = "
                        "excluded.offline, verified_at = excluded.verified_at, recording = "
                        "excluded.recording")
            .bind_blob(1, name)
            .bind(2, run.score)
            .bind(3, run.stars)
            .bind(4, run.proof == RunProof::offline ? 1 : 0)
            .bind(5, run.verified_at)
            .bind_blob(6, run.recording)
            .run();
        // The board's marks come from these runs: its cached answer must be rebuilt.
        SqliteStatement(db, "UPDATE board_state SET version = version + 1 WHERE id = 1").run();
    });
    return outcome;
}

// Without with_recording the query yields an empty blob in place of the recording, so callers that
// need only the figures do not load it. An empty recording in the result therefore does not show
// that none is stored.
std::optional<VerifiedRun> SqliteStore::verified_run(std::string_view name, bool with_recording) {
    std::optional<VerifiedRun> found;
    with_reader([&](SqliteDatabase& db) {
        SqliteStatement query(db,
                              "SELECT score, stars, offline, verified_at, "
                              "CASE WHEN ?2 THEN recording ELSE x'' END "
                              "FROM verified_runs WHERE name = ?1");
        if (!query.bind_blob(1, name).bind(2, with_recording ? 1 : 0).step()) return;
        VerifiedRun run;
        run.score = static_cast<std::int32_t>(query.column_int64(0));
        run.stars = static_cast<std::int32_t>(query.column_int64(1));
        run.proof = query.column_int64(2) != 0 ? RunProof::offline : RunProof::ticket;
        run.verified_at = query.column_int64(3);
        run.recording = query.column_bytes(4);
        found = std::move(run);
    });
    return found;
}

}  // namespace online
