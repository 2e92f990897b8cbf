// Sending the board the runs behind the player's scores. Before the game adds a score it
// uploads the run that made it (the kept best run); and a new best run flown with a ticket
// goes up as soon as the game is back in its menu or begins the next run, while its ticket is
// fresh. The board flies each run again and keeps it when it plays out as recorded; a refusal
// is said plainly to the player, once, and nothing kept (the best score, the runs) is ever lost
// over it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/net/http.h"
#include "services/board_runs.h"

namespace run_uploads {

// Store keys (text): the digests of the last run the board verified and of the last one it
// refused, so that neither is sent again (the board takes a recording once only).
inline constexpr const char* kVerifiedKey = "VerifiedRun";
inline constexpr const char* kRefusedKey = "RefusedRun";

// The run to send before adding `score`: the kept best run, when it reaches that score and
// the board has neither verified nor refused it.
std::optional<std::vector<uint8_t>> RunToUploadFor(int score);
net::Request UploadRequest(const std::string& name, std::span<const uint8_t> recording);
// Sends a run under the player's name; the answer is read with ReadUploadAnswer.
std::shared_ptr<net::Pending> Upload(const std::string& name, std::span<const uint8_t> recording);
// What the player is told when the board refuses a run, before the board's reason.
inline constexpr const char* kRefusedNotice = "The board did not take your run: ";

// Acts on an upload's answer: a verified run is remembered; a refused one is remembered,
// logged and shown to the player. False when the board refused the run.
bool Settle(const UploadAnswer& answer, std::span<const uint8_t> recording);

// An upload is under way: the board's verdict on it is not in yet.
bool InFlight();

// The player's name on the board (empty when not logged in).
std::string PlayerName();

// Sends the kept best run when it was flown with a ticket and the board has not seen it, for
// a logged-in player.
void SendNewBest();

}  // namespace run_uploads
