#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "runs/run_store.h"
#include "runs/worker_report.h"

namespace online {

// The ticket an offline run names instead of one from the board.
inline constexpr std::string_view kOfflineTicket = "offline";

// The longest frame time the game lets a frame have (the frame driver caps it there), and
// the slack allowed on the frames' sum against the time that passed since the ticket: the
// server's clock and the game's frame times are measured apart.
inline constexpr double kFrameCapSeconds = 1.0 / 3.0;
inline constexpr double kTimeSlackSeconds = 1.0;

// Why a run whose file says `summary` may not be accepted before it is flown, or nullopt when
// it may be flown. `ticket` is what the store holds for its ticket (nullopt: none), `now_ms`
// the server's clock at the upload.
std::optional<std::string> refuse_before_flight(const WorkerSummary& summary,
                                                const std::optional<StoredTicket>& ticket,
                                                std::int64_t now_ms);

// Why a flown run is not verified, or nullopt when it is.
std::optional<std::string> refuse_after_flight(const WorkerSummary& summary,
                                               const WorkerResult& result);

}  // namespace online
