#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "board/board_codes.h"
#include "http/reply.h"
#include "runs/run_store.h"

namespace online {

class ClientPacing;
class VerifierPool;

// The board's verified runs, given the raw path after "/lb/":
//   POST WRITE/runs/start        a run ticket: a fresh seed and a one-use token
//   POST WRITE/runs?name=NAME    the recording of a run as the body: flown again, and kept as
//                                NAME's verified run when it holds
//   GET  READ/runs/NAME          NAME's verified run, the recording as it was uploaded
class RunRequests {
public:
    RunRequests(RunStore& store, BoardCodes codes, VerifierPool* pool,
                std::function<std::int64_t()> now_ms, ClientPacing* pacing,
                std::chrono::seconds ticket_lifetime = std::chrono::hours(2));

    // Whether the path is one of these requests (its second part is "runs").
    static bool is_run_request(std::string_view path_after_prefix);

    // `client` is who sent the request (see ClientPacing).
    Reply handle(std::string_view method, std::string_view path_after_prefix,
                 std::string_view query, const std::string& body, std::string_view client);

private:
    Reply start(std::string_view code, std::string_view client);
    Reply upload(std::string_view code, std::string_view query, const std::string& body,
                 std::string_view client);
    Reply download(std::string_view code, std::string_view escaped_name);

    RunStore& store_;
    const BoardCodes codes_;
    VerifierPool* pool_;
    std::function<std::int64_t()> now_ms_;
    ClientPacing* pacing_;
    const std::chrono::seconds ticket_lifetime_;
};

}  // namespace online
