#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "board/board_store.h"

namespace online {

// A run ticket as the store keeps it: the token itself is never stored, only its SHA-256.
struct StoredTicket {
    std::uint64_t seed = 0;
    std::int64_t issued_at_ms = 0;   // the server's clock when it was handed out
    std::int64_t expires_at_ms = 0;  // no run may be accepted on it from then on
    bool used = false;               // a run flown on it has been accepted
};

// A verified run of one name: the best one the server holds for it.
struct VerifiedRun {
    std::int32_t score = 0;
    std::int32_t stars = 0;
    RunProof proof = RunProof::ticket;
    std::int64_t verified_at = 0;  // Unix seconds
    std::string recording;         // the file as it was uploaded (empty when not asked for)
};

enum class AcceptOutcome {
    accepted,        // the recording is new and its ticket (if any) was free: kept
    ticket_used,     // another recording was accepted on this ticket meanwhile
    already_known,   // this very recording was accepted before
    ticket_missing,  // the ticket is unknown (or was forgotten after it expired)
};

// Tickets, the digests of every accepted recording and each name's best verified run. They
// live beside the board in its store, so that several servers on one Redis share them.
// Implementations are safe to call from many threads; failures throw StoreError.
class RunStore {
public:
    virtual ~RunStore() = default;

    // Keeps a new ticket; tickets that expired long ago may be forgotten meanwhile.
    virtual void save_ticket(std::string_view token_hash, const StoredTicket& ticket,
                             std::int64_t now_ms) = 0;
    virtual std::optional<StoredTicket> find_ticket(std::string_view token_hash) = 0;
    // Whether a recording with this SHA-256 (hex) was accepted before.
    virtual bool knows_recording(std::string_view digest) = 0;
    // In one step: takes the ticket (none for an offline run: `token_hash` empty), keeps the
    // recording's digest, and keeps `run` as `name`'s when it beats the one held (a higher
    // score; an equal one leaves the older run). Sending the same recording again after an
    // answer that was lost on the way is answered `accepted` again.
    virtual AcceptOutcome accept_run(std::string_view token_hash, std::string_view digest,
                                     std::string_view name, const VerifiedRun& run) = 0;
    // The name's best verified run, with the recording when `with_recording`.
    virtual std::optional<VerifiedRun> verified_run(std::string_view name, bool with_recording) = 0;
};

}  // namespace online
