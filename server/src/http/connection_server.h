#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "http/http_request.h"
#include "http/reply.h"

namespace online {

class TlsContext;

// What one connection may cost. A request that breaks a limit is answered with its status and
// the connection is closed: 413 for a body (chunked or not), 431 for a header line or the header
// as a whole, 414 for a request line, 408 when the request does not arrive in time, 400 for a
// Transfer-Encoding other than "chunked" (its body could not be told from the next request).
// A connection closed because its time ran out is reset, so that the kernel drops what it still
// holds for a client that stopped reading.
struct ConnectionLimits {
    std::size_t max_body_bytes = 16 * 1024;
    // Requests that may carry a larger body (the board's run uploads), and how large it may be.
    std::function<bool(std::string_view method, std::string_view target)> takes_large_body{};
    std::size_t max_large_body_bytes = 4 * 1024 * 1024;
    std::size_t max_line_bytes = 8 * 1024;     // the request line and each header line
    std::size_t max_header_bytes = 32 * 1024;  // request line and header lines together
    // A kept-alive connection that sends nothing for this long is closed without an answer.
    std::chrono::milliseconds idle_timeout{5000};
    // From a request's first byte to its last (header and body): slow senders are cut off.
    std::chrono::milliseconds request_timeout{10000};
    // For an answer to be taken by the client.
    std::chrono::milliseconds write_timeout{10000};
    // Beyond this many open connections, new ones wait in the kernel's queue.
    std::size_t max_connections = 10000;
    // Open connections from one client address (an IPv6 client: its /64). Past it the oldest
    // idle one of that address is closed for the new one, or, when none is idle, the new one is
    // refused (reset) at once. Not applied with `trust_proxy`: every connection then comes from
    // the proxy.
    std::size_t max_connections_per_client = 64;
    // The kernel's send buffer of each connection, so a client that stops reading holds at
    // most this much of the host's memory (0: as the kernel sizes it).
    int send_buffer_bytes = 256 * 1024;
    // A request that may wait on the store and has waited this long for a worker is answered
    // 503 at once: the store is too slow for it to be answered in time.
    std::chrono::milliseconds max_queue_wait{500};
    // Behind the operator's own proxy: the client is the last hop of X-Forwarded-For.
    bool trust_proxy = false;
};

struct HandledRequest {
    Reply reply;
    std::string note;    // for the request log, e.g. why the store failed
    bool logged = true;  // false: the handler accounts for the request in the log itself
};

// What the request log is told about each answered request.
struct RequestRecord {
    std::string method;  // empty when the request line could not be read
    std::string target;  // as received; for a malformed request, the start of what arrived
    int status = 0;
    std::chrono::nanoseconds took{};
    std::string note;
    std::string client;  // the client's address
};

// One request read from bytes as a connection reads it, with the same parser and limits (for
// tests and fuzzing): the request when it is whole; else the status it is refused with, or
// `complete` false while more bytes are needed.
struct ParsedRequest {
    bool complete = false;
    int status = 0;
    HttpRequest request;
};
ParsedRequest parse_request(std::string_view bytes, const ConnectionLimits& limits = {});

// The connection layer of the server: event-driven sockets (Boost.Asio on epoll) read requests
// with Boost.Beast's parser on a few I/O threads, however many connections are open or slow,
// and hand complete requests to a pool of `workers` threads, so a handler that waits (a durable
// write, a Redis call) never holds up reading or writing other connections. Requests for which
// `uses_store` says no (the game's files, the page's settings, refusals) run on a small pool of
// their own, so a stalled store never delays them. With `tls` every connection speaks HTTPS;
// its handshake is held to the same time-outs as a request, and a client speaking plain HTTP
// is answered 400 in plain HTTP and closed.
class ConnectionServer {
public:
    using Handler = std::function<HandledRequest(const HttpRequest&)>;
    using Logger = std::function<void(const RequestRecord&)>;
    using StoreTest = std::function<bool(const HttpRequest&)>;

    ConnectionServer(ConnectionLimits limits, int workers, Handler handler, StoreTest uses_store,
                     Logger logger, std::shared_ptr<TlsContext> tls = nullptr);
    ~ConnectionServer();
    ConnectionServer(const ConnectionServer&) = delete;
    ConnectionServer& operator=(const ConnectionServer&) = delete;

    // Binds and listens; port 0 picks a free one. Returns the port, throws on failure.
    int bind(const std::string& host, int port);
    // Serves until stop(); returns once the requests in progress are answered.
    void run();
    // From any thread, also before run() has begun.
    void stop();

    class Impl;  // shared with the connections it serves

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace online
