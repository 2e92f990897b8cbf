#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace online {

// How a board entry's score was proven: by a run the server flew again (runs/run_store.h).
enum class RunProof {
    none,     // not verified
    ticket,   // a verified run that began with a fresh ticket
    offline,  // a verified run flown offline, with a seed of the device's own
};

struct BoardEntry {
    std::string name;
    std::int32_t score = 0;
    // Board-wide counter value taken when this score was reached: a lower number got there
    // first, which orders entries of equal score.
    std::int64_t sequence = 0;
    std::int64_t reached_at = 0;  // Unix seconds when the best score arrived
    std::int64_t first_seen = 0;  // Unix seconds when the name first appeared
    // Whether the name's best verified run reaches this score.
    RunProof proof = RunProof::none;
};

struct BoardSnapshot {
    std::uint64_t version = 0;
    std::vector<BoardEntry> entries;  // best score first, ties by lower sequence
};

enum class SubmitOutcome {
    improved,    // a new entry, or a better score for the name
    kept,        // the stored score is as good or better: nothing changed
    board_full,  // a new name on a full board, not above its lowest entry: refused
};

// Storage of the high-score board: one entry per name, keeping the best score. Every change
// raises the board's version, so readers can tell a cached answer is still current.
// Implementations are safe to call from many threads; failures throw StoreError.
class BoardStore {
public:
    virtual ~BoardStore() = default;

    // Keeps the better of the stored and the given score. A board holds at most `max_entries`
    // names: when it is full, a new name with a higher score takes the place of the lowest
    // entry (of equal lowest scores, the one that got there last); a lower one is refused.
    virtual SubmitOutcome submit_score(std::string_view name, std::int32_t score, std::int64_t now,
                                       std::size_t max_entries) = 0;
    // Clearing or removing entries removes their verified runs too (see RunStore).
    virtual void clear_board() = 0;
    // True when an entry was removed.
    virtual bool remove_entry(std::string_view name) = 0;

    virtual std::uint64_t board_version() = 0;
    virtual BoardSnapshot top_entries(std::size_t limit) = 0;
};

}  // namespace online
