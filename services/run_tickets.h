// The run ticket the game keeps ready: fetched from the board while online (in the menu, and
// as a run begins, for the run after it), kept in the store so that a
// restart keeps it until it runs out, and handed to the next recorded run: the run flies with
// the ticket's seed and its recording carries the token, so the board can tell a fresh run
// from an old one flown again. A run without a usable ticket is an offline run with a seed of
// its own.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/engine/component.h"
#include "services/board_runs.h"

namespace run_tickets {

// A kept ticket goes to a run only with this much of its life left, so that the run and its
// upload fit in what remains.
inline constexpr int64_t kSpareSeconds = 30 * 60;
// How long a ticket lives when the device's clock disagrees with the board's (the board's
// tickets live 2 hours).
inline constexpr int64_t kLifetimeSeconds = 2 * 60 * 60;

// Store keys (text): the token, the seed in decimal, and when it runs out (Unix seconds).
inline constexpr const char* kTicketKey = "RunTicket";
inline constexpr const char* kSeedKey = "RunTicketSeed";
inline constexpr const char* kExpiresKey = "RunTicketExpires";

// Fetches a ticket unless one is kept and usable, or a fetch is under way, or the game has no
// board, or runs are not recorded.
void Prepare();
// The kept ticket when it may still go to a run.
std::optional<RunTicket> Usable();
// A recorded run's scene is about to be built: the kept ticket, if usable, goes to it (and
// leaves the store: it is for one run), and the next one is fetched.
void HandToBeginningRun();
// The device's clock as Unix seconds.
int64_t NowUnixSeconds();

// Hands tickets to the runs the game records from now on.
void Install();

}  // namespace run_tickets

// Fetches a ticket when the menu starts, and sends a new best run the board has not seen (the
// board's own scene sends it before its add).
class RunTicketFetcher : public engine::Component {
    COMPONENT(RunTicketFetcher)
public:
    static void Reflect(reflect::Builder<RunTicketFetcher>& b);
    void Start() override;
};
