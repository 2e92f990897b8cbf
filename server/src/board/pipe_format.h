#pragma once

#include <string>
#include <vector>

#include "board/board_store.h"

namespace online {

// The pipe answer: one line per entry, "name|score|rank|reached_at|first_seen|sequence".
std::string format_pipe(const std::vector<BoardEntry>& entries);

}  // namespace online
