#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "board/board_codes.h"
#include "board/board_store.h"
#include "board/pipe_cache.h"
#include "http/reply.h"

namespace online {

class ClientPacing;

struct BoardLimits {
    std::size_t pipe_limit = 1000;      // most entries one download returns
    std::size_t max_entries = 100'000;  // most entries the board holds
};

// Answers the board's requests, given the raw (still escaped) path after "/lb/":
//   WRITE/add/NAME/SCORE    READ/pipe/    ADMIN/clear    ADMIN/delete/NAME
// where ADMIN is the administration code, alone or followed by "_" and the read code (the
// maintenance form the game's settings would build, with the administration code in the write
// code's place). The write and read codes that clients hold can only add and read.
//
// In verified mode an add lands only when the name holds a verified run (an uploaded recording
// the server flew again, see runs/) of at least that score.
class BoardRequests {
public:
    // The best verified score of a name, nullopt when it holds none.
    using VerifiedScore = std::function<std::optional<std::int32_t>(std::string_view name)>;

    // `verified_score` set: verified mode; empty: adds land as they come.
    BoardRequests(BoardStore& store, BoardCodes codes, BoardLimits limits,
                  std::function<std::int64_t()> now_seconds, ClientPacing* pacing = nullptr,
                  VerifiedScore verified_score = {});

    // `client` is who sent the request (see ClientPacing), for the pacing of adds.
    Reply handle(std::string_view path_after_prefix, std::string_view client = {});

private:
    Reply add(std::string_view code, std::string_view escaped_name, std::string_view score,
              std::string_view client);
    Reply pipe(std::string_view code);
    Reply clear(std::string_view code);
    Reply remove(std::string_view code, std::string_view escaped_name);
    bool is_admin_code(std::string_view code) const;

    BoardStore& store_;
    const BoardCodes codes_;
    const std::string admin_read_code_;  // administration code, "_", read code
    const BoardLimits limits_;
    PipeCache pipe_cache_;
    std::function<std::int64_t()> now_seconds_;
    ClientPacing* pacing_;
    VerifiedScore verified_score_;
};

}  // namespace online
