#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "board/board_store.h"

namespace online {

// The pipe answer: one line per entry, "name|score|rank|reached_at|first_seen|sequence|proof",
// where proof is "verified" (a verified run that began with a ticket), "offline" (a verified
// offline run) or empty. The game reads the first six fields and skips any after them.
std::string format_pipe(const std::vector<BoardEntry>& entries);

// The last field of a line.
std::string_view proof_field(RunProof proof);

}  // namespace online
