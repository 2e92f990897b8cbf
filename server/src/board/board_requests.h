#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "board/board_codes.h"
#include "board/board_store.h"
#include "board/pipe_cache.h"
#include "http/reply.h"

namespace online {

// Answers the board's four requests, given the raw (still escaped) path after "/lb/":
//   WRITE/add/NAME/SCORE    READ/pipe/    WRITE_READ/clear    WRITE_READ/delete/NAME
class BoardRequests {
public:
    BoardRequests(BoardStore& store, BoardCodes codes, std::size_t pipe_limit,
                  std::function<std::int64_t()> now_seconds);

    Reply handle(std::string_view path_after_prefix);

private:
    Reply add(std::string_view code, std::string_view escaped_name, std::string_view score);
    Reply pipe(std::string_view code);
    Reply clear(std::string_view code);
    Reply remove(std::string_view code, std::string_view escaped_name);

    BoardStore& store_;
    const BoardCodes codes_;
    const std::string maintenance_code_;  // write code, "_", read code
    PipeCache pipe_cache_;
    std::function<std::int64_t()> now_seconds_;
};

}  // namespace online
