#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/board_codes.h"
#include "board/board_requests.h"
#include "http/connection_server.h"
#include "http/request_log.h"
#include "pacing/pacing_limits.h"
#include "runs/verifier_pool.h"
#include "storage/storage.h"

namespace online {

class TlsContext;
class WebFiles;

struct ServerOptions {
    BoardCodes codes;
    std::size_t pipe_limit = 1000;
    std::size_t max_entries = 100'000;
    std::chrono::seconds token_lifetime{3600};
    PacingLimits pacing;
    // Milliseconds for the pacing of clients; the system clock when empty.
    std::function<std::int64_t()> now_millis;
    // Requests handled at the same time; open connections cost no thread while they wait.
    int threads = 128;
    ConnectionLimits limits;
    std::function<std::int64_t()> now_seconds;  // Unix seconds; the system clock when empty
    LogSink log_sink;                           // standard error when empty
    WebFiles* web_files = nullptr;              // the game's page and files (--web DIR)
    // With web_files: the names besides IP addresses and "localhost" that requests may carry
    // in their Host header; any other is answered 421.
    std::vector<std::string> public_names;
    std::shared_ptr<TlsContext> tls;  // HTTPS when set, plain HTTP when null
    // Verified mode: an add lands only when the name holds a verified run of that score.
    bool verified_adds = true;
    // How uploaded runs are flown again; without a worker program uploads are answered 503.
    VerifierLimits verifier;
    std::chrono::seconds ticket_lifetime{7200};
};

// The HTTP front of the board ("/lb/") and the social identity service ("/social/").
class OnlineServer {
public:
    OnlineServer(Storage& storage, ServerOptions options);
    ~OnlineServer();
    OnlineServer(const OnlineServer&) = delete;
    OnlineServer& operator=(const OnlineServer&) = delete;

    // Binds the listening socket; port 0 picks a free one. Returns the port, throws on failure.
    int bind(const std::string& host, int port);
    // Serves until stop() is called (from any thread; also before run() has begun).
    void run();
    void stop();

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace online
