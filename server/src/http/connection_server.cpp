#include "http/connection_server.h"

#include <sys/resource.h>
#include <sys/socket.h>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <unordered_map>
#include <vector>

#include "http/client_address.h"
#include "http/connection_stream.h"
#include "http/tls_context.h"

namespace online {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;
using error_code = boost::system::error_code;

// As deep as the kernel allows by default: a crowd of connections from one client, each refused
// at once, must not push another client's first packet out of the queue.
constexpr int kListenBacklog = 4096;
constexpr std::size_t kFirstRead = 4096;
// After the last answer on a connection the server stops sending at once, then reads and drops
// what the client may still be sending for a moment, so that closing does not reset the
// connection before the client has read the answer.
constexpr std::chrono::milliseconds kLingerTime{2000};
constexpr std::size_t kLingerBytes = 256 * 1024;
constexpr std::size_t kLoggedStartBytes = 256;
// The type of the record a TLS client's first bytes always are (its ClientHello).
constexpr unsigned char kTlsHandshakeRecord = 22;
// Enough to read requests and write answers for thousands of connections; handlers run elsewhere.
constexpr unsigned kMaxIoThreads = 4;

unsigned io_thread_count() {
    return std::clamp(std::thread::hardware_concurrency(), 1u, kMaxIoThreads);
}

// Methods whose body the server reads; any other request with a body is answered without
// reading it and the connection is closed.
bool reads_body(http::verb method) {
    switch (method) {
        case http::verb::post:
        case http::verb::put:
        case http::verb::patch:
        case http::verb::delete_:
        case http::verb::options:
            return true;
        default:
            return false;
    }
}

using RequestParser = http::request_parser<http::string_body>;

// Until the header has arrived the parser allows the largest body any request may have; then
// the request's own limit applies (see header_refusal).
void limit(RequestParser& parser, const ConnectionLimits& limits) {
    parser.header_limit(static_cast<std::uint32_t>(limits.max_header_bytes));
    parser.body_limit(limits.takes_large_body
                          ? std::max(limits.max_body_bytes, limits.max_large_body_bytes)
                          : limits.max_body_bytes);
}

std::size_t body_limit_of(const RequestParser& parser, const ConnectionLimits& limits) {
    const auto& request = parser.get();
    if (!limits.takes_large_body) return limits.max_body_bytes;
    const std::string_view method(request.method_string().data(), request.method_string().size());
    const std::string_view target(request.target().data(), request.target().size());
    return limits.takes_large_body(method, target)
               ? std::max(limits.max_body_bytes, limits.max_large_body_bytes)
               : limits.max_body_bytes;
}

// Only "chunked" alone tells where a body ends; with any other coding the parser would take
// the body for none and read it as the next request (request smuggling).
bool unframed_body(const RequestParser& parser) {
    const auto& request = parser.get();
    const auto codings = request.equal_range(http::field::transfer_encoding);
    if (codings.first == codings.second) return false;
    if (std::next(codings.first) != codings.second) return true;
    const auto field = codings.first->value();
    std::string_view value(field.data(), field.size());
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
        value.remove_prefix(1);
    return !beast::iequals(beast::string_view(value.data(), value.size()), "chunked");
}

// The status a request whose header has arrived is refused with, or 0 when it may go on; the
// parser then holds the request's own body limit.
int header_refusal(RequestParser& parser, const ConnectionLimits& limits) {
    const auto& request = parser.get();
    if (request.target().size() > limits.max_line_bytes) return 414;
    if (unframed_body(parser)) return 400;
    for (const auto& field : request) {
        // "Name: value" and its line end.
        if (field.name_string().size() + field.value().size() + 4 > limits.max_line_bytes) {
            return 431;
        }
    }
    const std::size_t body_limit = body_limit_of(parser, limits);
    if (parser.content_length().value_or(0) > body_limit) return 413;
    parser.body_limit(body_limit);
    return 0;
}

// The status a request that could not be read whole is answered with; 0 for none (the client
// is gone, or its time ran out and the stream is closed already).
int read_refusal(error_code ec) {
    if (ec == asio::error::operation_aborted || ec == http::error::end_of_stream ||
        ec == asio::error::eof || ec == asio::error::connection_reset ||
        ec == http::error::partial_message || ec == beast::error::timeout ||
        ec.category() == asio::error::get_ssl_category() ||
        ec == asio::ssl::error::stream_truncated) {
        return 0;  // nothing to answer, or no TLS stream left to answer on
    }
    if (ec == http::error::body_limit) return 413;
    if (ec == http::error::header_limit || ec == http::error::buffer_overflow) return 431;
    return 400;
}

const char* refusal_text(int status) {
    switch (status) {
        case 413:
            return "request body too large\n";
        case 414:
            return "request line too long\n";
        case 431:
            return "request header too large\n";
        case 503:
            return "server busy\n";
        default:
            return "malformed request\n";
    }
}

// Whether the first line of what arrived is longer than a request line may be: a header too
// large to read at all is then a request line too long.
bool request_line_too_long(const beast::flat_buffer& buffer, const ConnectionLimits& limits) {
    const auto data = buffer.data();
    const std::string_view text(static_cast<const char*>(data.data()), data.size());
    const std::size_t end = text.find('\n');
    return end == std::string_view::npos ? text.size() > limits.max_line_bytes
                                         : end > limits.max_line_bytes + 1;
}

// A process starts with a small soft limit on open files; a server wants the hard one.
void raise_open_file_limit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
}

}  // namespace

class Session;

class ConnectionServer::Impl {
public:
    Impl(ConnectionLimits limits, int workers, Handler handler, StoreTest uses_store, Logger logger,
         std::shared_ptr<TlsContext> tls)
        : limits_(limits),
          handler_(std::move(handler)),
          uses_store_(std::move(uses_store)),
          logger_(std::move(logger)),
          tls_(std::move(tls)),
          contexts_(make_contexts()),
          workers_(static_cast<std::size_t>(std::max(workers, 1))),
          quick_workers_(kQuickWorkers),
          acceptor_(*contexts_[0]),
          accept_retry_(*contexts_[0]) {
        for (auto& context : contexts_) keep_running_.push_back(asio::make_work_guard(*context));
    }

    ~Impl() {
        workers_.join();
        quick_workers_.join();
    }

    int bind(const std::string& host, int port) {
        raise_open_file_limit();
        error_code ec;
        tcp::resolver resolver(*contexts_[0]);
        const auto endpoints =
            resolver.resolve(host, std::to_string(port),
                             tcp::resolver::passive | tcp::resolver::numeric_service, ec);
        if (ec) throw std::runtime_error("cannot listen on " + host + ": " + ec.message());
        for (const auto& entry : endpoints) {
            error_code attempt;
            acceptor_.open(entry.endpoint().protocol(), attempt);
            if (!attempt) acceptor_.set_option(asio::socket_base::reuse_address(true), attempt);
            if (!attempt) acceptor_.bind(entry.endpoint(), attempt);
            if (!attempt) acceptor_.listen(kListenBacklog, attempt);
            if (!attempt) return acceptor_.local_endpoint().port();
            ec = attempt;
            if (acceptor_.is_open()) acceptor_.close(attempt);
        }
        throw std::runtime_error("cannot listen on " + host + ": " + ec.message());
    }

    void run() {
        {
            std::lock_guard lock(state_mutex_);
            if (stopping_) return;
            running_ = true;
        }
        if (!acceptor_.is_open()) throw std::runtime_error("the server is not bound");
        asio::post(acceptor_.get_executor(), [this] { accept(); });
        std::vector<std::thread> threads;
        for (std::size_t i = 1; i < contexts_.size(); ++i) {
            threads.emplace_back([context = contexts_[i].get()] { context->run(); });
        }
        contexts_[0]->run();
        for (auto& thread : threads) thread.join();
        workers_.join();
        quick_workers_.join();
    }

    void stop() {
        {
            std::lock_guard lock(state_mutex_);
            if (stopping_) return;
            stopping_ = true;
            if (!running_) return;
        }
        asio::post(acceptor_.get_executor(), [this] {
            error_code ignored;
            acceptor_.close(ignored);
            accept_retry_.cancel();
            // Each I/O thread ends once its connections have ended.
            for (auto& guard : keep_running_) guard.reset();
        });
        std::vector<std::weak_ptr<Session>> open;
        {
            std::lock_guard lock(sessions_mutex_);
            for (const auto& [key, session] : sessions_) open.push_back(session);
        }
        for (const auto& weak : open) {
            if (auto session = weak.lock()) stop_session(session);
        }
    }

    bool stopping() const { return stopping_; }
    const ConnectionLimits& limits() const { return limits_; }
    const Handler& handler() const { return handler_; }
    TlsContext* tls() const { return tls_.get(); }
    bool uses_store(const HttpRequest& request) const {
        return !uses_store_ || uses_store_(request);
    }
    void log(const RequestRecord& record) const {
        if (logger_) logger_(record);
    }
    asio::thread_pool& workers(bool store) { return store ? workers_ : quick_workers_; }

    // Takes a new connection from `client` on, unless that client has as many open as it may
    // and none of them is idle. Makes room by closing the client's oldest idle one.
    bool add_session(Session* key, std::weak_ptr<Session> session, const std::string& client);
    void remove_session(Session* key, const std::string& client);

private:
    using WorkGuard = asio::executor_work_guard<asio::io_context::executor_type>;
    static constexpr std::size_t kQuickWorkers = 4;

    // One event loop per I/O thread, each connection on one of them: no two threads ever
    // contend for one loop's queue (a loop shared by all threads spends its time in its lock).
    static std::vector<std::unique_ptr<asio::io_context>> make_contexts() {
        std::vector<std::unique_ptr<asio::io_context>> contexts;
        for (unsigned i = 0; i < io_thread_count(); ++i) {
            contexts.push_back(std::make_unique<asio::io_context>(1));
        }
        return contexts;
    }

    void accept();
    static void stop_session(const std::shared_ptr<Session>& session);
    bool limits_clients() const {
        return !limits_.trust_proxy && limits_.max_connections_per_client > 0;
    }

    ConnectionLimits limits_;
    Handler handler_;
    StoreTest uses_store_;
    Logger logger_;
    std::shared_ptr<TlsContext> tls_;  // null: plain HTTP
    std::vector<std::unique_ptr<asio::io_context>> contexts_;
    std::vector<WorkGuard> keep_running_;
    std::size_t next_context_ = 0;     // the acceptor's thread only
    asio::thread_pool workers_;        // requests that may wait on the store
    asio::thread_pool quick_workers_;  // all others
    tcp::acceptor acceptor_;
    asio::steady_timer accept_retry_;

    std::mutex state_mutex_;
    std::atomic<bool> stopping_{false};
    bool running_ = false;

    std::mutex sessions_mutex_;
    std::unordered_map<Session*, std::weak_ptr<Session>> sessions_;
    std::unordered_map<std::string, std::vector<Session*>> by_client_;
};

// One connection: reads a request, has a worker answer it, writes the answer, and again.
class Session : public std::enable_shared_from_this<Session> {
public:
    Session(tcp::socket socket, asio::io_context& context, ConnectionServer::Impl& server)
        : server_(server),
          context_(context),
          stream_(std::move(socket)),
          timer_(context),
          buffer_(buffer_limit(server.limits())) {
        error_code ec;
        const auto peer = stream_.socket().remote_endpoint(ec);
        if (!ec) {
            const std::string text = peer.address().to_string();
            peer_ = canonical_ip(text).value_or(text);
            client_group_ = address_group(peer_);
        }
    }

    ~Session() {
        if (admitted_) server_.remove_session(this, client_group_);
    }

    void start() {
        if (peer_.empty()) return close();  // gone before it could be looked at
        if (!server_.add_session(this, weak_from_this(), client_group_)) return reset();
        admitted_ = true;
        error_code ignored;
        stream_.socket().set_option(tcp::no_delay(true), ignored);
        if (const int bytes = server_.limits().send_buffer_bytes; bytes > 0) {
            stream_.socket().set_option(asio::socket_base::send_buffer_size(bytes), ignored);
        }
        if (server_.tls()) return wait_for_handshake();
        wait_for_request();
    }

    // The server stops: a connection waiting for (or in the middle of) a request is closed;
    // one whose request is being answered gets its answer first.
    void on_server_stop() {
        if (reading_) close();
    }

    // Room is needed for a newer connection of the same client: closed if still idle.
    void evict() {
        if (idle_since() != 0) {
            reset();
        } else {
            evicting_ = false;  // a request began meanwhile; it is served
        }
    }

    // When this connection began to wait for a request with nothing read (steady-clock ticks),
    // 0 while it is busy.
    Clock::rep idle_since() const { return idle_since_.load(std::memory_order_relaxed); }
    std::atomic<bool>& evicting() { return evicting_; }

    auto executor() { return stream_.get_executor(); }

private:
    static std::size_t buffer_limit(const ConnectionLimits& limits) {
        // A whole header and body, and room for what a pipelining client sent after them.
        return limits.max_header_bytes + limits.max_body_bytes + kFirstRead;
    }

    // Closes the connection by reset when `limit` passes before disarm() or the next arm().
    void arm(std::chrono::milliseconds limit) {
        const std::uint64_t generation = ++timer_generation_;
        timer_.expires_after(limit);
        timer_.async_wait([self = shared_from_this(), generation](error_code ec) {
            // A wait that was replaced may still be queued with success: its generation is old.
            if (ec || generation != self->timer_generation_) return;
            self->timed_out_ = true;
            self->reset();
        });
    }

    void disarm() {
        ++timer_generation_;
        timer_.cancel();
    }

    // Waits, at most the idle time-out, for the client's first byte: a TLS handshake record, or
    // else most likely a browser or tool speaking plain HTTP to the HTTPS port, which is told
    // so in plain HTTP rather than left to guess at a failed handshake.
    void wait_for_handshake() {
        reading_ = true;
        arm(server_.limits().idle_timeout);
        idle_since_.store(Clock::now().time_since_epoch().count(), std::memory_order_relaxed);
        stream_.socket().async_wait(tcp::socket::wait_read,
                                    [self = shared_from_this()](error_code ec) {
                                        self->idle_since_.store(0, std::memory_order_relaxed);
                                        self->on_first_byte(ec);
                                    });
    }

    void on_first_byte(error_code ec) {
        if (ec) return close();
        unsigned char first = 0;
        const std::size_t n =
            stream_.socket().receive(asio::buffer(&first, 1), tcp::socket::message_peek, ec);
        if (ec || n == 0) return close();
        if (first != kTlsHandshakeRecord) return refuse_plain_http();
        handshake();
    }

    // The handshake is held to the request time-out, as a request's header is.
    void handshake() {
        started_ = Clock::now();
        arm(server_.limits().request_timeout);
        stream_.start_tls(server_.tls()->context());
        stream_.async_handshake([self = shared_from_this()](error_code ec) {
            if (ec) return self->timed_out_ ? void() : self->close();
            self->wait_for_request();
        });
    }

    void refuse_plain_http() {
        started_ = Clock::now();
        error_code ec;
        buffer_.commit(stream_.socket().receive(buffer_.prepare(kFirstRead), 0, ec));
        parser_.emplace();
        refuse(400, "this server speaks HTTPS: use an https:// address\n");
    }

    // Waits for the first byte of the next request, at most the idle time-out.
    void wait_for_request() {
        if (server_.stopping()) return close();
        reading_ = true;
        if (buffer_.size() > 0) return read_header();
        arm(server_.limits().idle_timeout);
        idle_since_.store(Clock::now().time_since_epoch().count(), std::memory_order_relaxed);
        stream_.async_read_some(buffer_.prepare(kFirstRead),
                                [self = shared_from_this()](error_code ec, std::size_t n) {
                                    self->idle_since_.store(0, std::memory_order_relaxed);
                                    self->buffer_.commit(n);
                                    if (ec) return self->close();
                                    self->read_header();
                                });
    }

    void read_header() {
        started_ = Clock::now();
        parser_.emplace();
        limit(*parser_, server_.limits());
        arm(server_.limits().request_timeout);
        http::async_read_header(
            stream_, buffer_, *parser_,
            [self = shared_from_this()](error_code ec, std::size_t) { self->on_header(ec); });
    }

    void on_header(error_code ec) {
        if (ec) return refuse_unread(ec);
        if (const int status = header_refusal(*parser_, server_.limits())) {
            return refuse(status, refusal_text(status));
        }
        const auto& request = parser_->get();
        const bool has_body = parser_->chunked() || parser_->content_length().value_or(0) > 0;
        if (!reads_body(request.method()) || !has_body) {
            // The body of a GET, TRACE or CONNECT is not read: answer and close.
            close_after_ = has_body || !known_method(request.method());
            return dispatch();
        }
        if (boost::beast::iequals(request[http::field::expect], "100-continue")) {
            continue_ =
                std::make_unique<http::response<http::empty_body>>(http::status::continue_, 11);
            return http::async_write(stream_, *continue_,
                                     [self = shared_from_this()](error_code ec, std::size_t) {
                                         if (ec) return self->close();
                                         self->read_body();
                                     });
        }
        read_body();
    }

    static bool known_method(http::verb method) {
        return method == http::verb::get || method == http::verb::head || reads_body(method);
    }

    void read_body() {
        http::async_read(stream_, buffer_, *parser_,
                         [self = shared_from_this()](error_code ec, std::size_t) {
                             if (ec) return self->refuse_unread(ec);
                             self->dispatch();
                         });
    }

    // The request could not be read whole: say why (when there is a client to tell) and close.
    void refuse_unread(error_code ec) {
        if (timed_out_) return log_refused(408);  // the connection is reset already
        int status = read_refusal(ec);
        if (status == 0) return close();
        if (status == 431 && parser_->get().method_string().empty() &&
            request_line_too_long(buffer_, server_.limits())) {
            status = 414;
        }
        refuse(status, refusal_text(status));
    }

    void refuse(int status, std::string text) {
        log_refused(status);
        close_after_ = true;
        head_ = false;
        write(Reply::text(status, std::move(text)));
    }

    void log_refused(int status) {
        reading_ = false;
        RequestRecord record;
        // The parser fills in the method and target as soon as it has read the request line.
        const auto& message = parser_->get();
        if (!message.method_string().empty()) {
            record.method = std::string(message.method_string());
            record.target = std::string(message.target());
        } else {
            record.target = start_of_buffer();
        }
        record.status = status;
        record.took = Clock::now() - started_;
        record.client = parser_->is_header_done() ? client_of(message) : peer_;
        server_.log(record);
    }

    // The client behind the connection: its peer, or the one the operator's proxy names.
    template <typename Message>
    std::string client_of(const Message& message) const {
        if (!server_.limits().trust_proxy) return peer_;
        std::string forwarded;
        for (const auto& field : message) {
            if (!beast::iequals(field.name_string(), "X-Forwarded-For")) continue;
            if (!forwarded.empty()) forwarded += ", ";
            forwarded.append(field.value().data(), field.value().size());
        }
        return last_forwarded_for(forwarded).value_or(peer_);
    }

    // What a malformed request began with, up to its first line end, for the log.
    std::string start_of_buffer() const {
        const auto data = buffer_.data();
        std::string_view text(static_cast<const char*>(data.data()), data.size());
        text = text.substr(0, std::min(text.size(), kLoggedStartBytes));
        return std::string(text.substr(0, text.find_first_of("\r\n")));
    }

    void dispatch() {
        reading_ = false;
        disarm();
        auto message = parser_->release();
        parser_.reset();
        keep_alive_ = message.keep_alive();
        head_ = message.method() == http::verb::head;
        HttpRequest request;
        request.method = std::string(message.method_string());
        request.target = std::string(message.target());
        request.client_address = client_of(message);
        for (const auto& field : message) {
            request.headers.emplace_back(std::string(field.name_string()),
                                         std::string(field.value()));
        }
        request.body = std::move(message.body());
        // The handler may wait on the store: it runs on a worker, never on an I/O thread. The
        // guard keeps the I/O threads running until its answer is back.
        const bool store = server_.uses_store(request);
        asio::post(server_.workers(store), [self = shared_from_this(), request = std::move(request),
                                            store, queued = Clock::now(),
                                            guard = asio::make_work_guard(context_)] {
            HandledRequest handled = self->handle(request, store, queued);
            RequestRecord record{request.method,          request.target,
                                 handled.reply.status,    Clock::now() - self->started_,
                                 std::move(handled.note), request.client_address};
            if (handled.logged) self->server_.log(record);
            asio::post(self->executor(), [self, reply = std::move(handled.reply)]() mutable {
                self->write(std::move(reply));
            });
        });
    }

    HandledRequest handle(const HttpRequest& request, bool store, Clock::time_point queued) {
        HandledRequest handled;
        const auto waited = Clock::now() - queued;
        if (store && waited > server_.limits().max_queue_wait) {
            handled.reply = Reply::text(503, refusal_text(503));
            handled.note =
                "waited " +
                std::to_string(
                    std::chrono::duration_cast<std::chrono::milliseconds>(waited).count()) +
                "ms for a worker";
            return handled;
        }
        try {
            handled = server_.handler()(request);
        } catch (const std::exception& error) {
            handled.reply = Reply::text(500, "internal error\n");
            handled.note = error.what();
        } catch (...) {
            handled.reply = Reply::text(500, "internal error\n");
        }
        return handled;
    }

    void write(Reply reply) {
        const bool close = close_after_ || !keep_alive_ || server_.stopping();
        answer_ = std::move(reply);
        response_.emplace(static_cast<http::status>(answer_.status), 11);
        auto& response = *response_;
        for (const auto& [name, value] : answer_.headers) response.set(name, value);
        // Answers are not kept by browsers or proxies unless the handler says how (the game's
        // page files do).
        if (response.find(http::field::cache_control) == response.end())
            response.set(http::field::cache_control, "no-store");
        const std::size_t size = answer_.body ? answer_.body->size() : 0;
        if (answer_.body) response.set(http::field::content_type, answer_.content_type);
        if (answer_.body && !head_) response.body() = {answer_.body->data(), size};
        response.content_length(size);
        response.keep_alive(!close);
        arm(server_.limits().write_timeout);
        http::async_write(stream_, response,
                          [self = shared_from_this(), close](error_code ec, std::size_t) {
                              self->response_.reset();
                              self->answer_ = Reply{};
                              if (ec) return self->close();
                              // Unread bytes (a body not taken, a refused request) would
                              // reset the connection if it closed now.
                              if (close && self->close_after_) return self->linger();
                              if (close) return self->close();
                              self->wait_for_request();
                          });
    }

    void linger() {
        error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
        arm(kLingerTime);
        drain();
    }

    void drain() {
        stream_.socket().async_read_some(asio::buffer(drain_buffer_),
                                         [self = shared_from_this()](error_code ec, std::size_t n) {
                                             self->drained_ += n;
                                             if (ec || self->drained_ > kLingerBytes)
                                                 return self->close();
                                             self->drain();
                                         });
    }

    // The orderly end: what was written is still delivered.
    void close() {
        reading_ = false;
        disarm();
        error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
        stream_.socket().close(ignored);
    }

    // The abrupt end (a time-out, a refused or evicted connection): the kernel drops at once
    // whatever it still holds for the client instead of keeping it queued after the close.
    void reset() {
        reading_ = false;
        disarm();
        error_code ignored;
        stream_.socket().set_option(asio::socket_base::linger(true, 0), ignored);
        stream_.socket().close(ignored);
    }

    ConnectionServer::Impl& server_;
    asio::io_context& context_;  // the event loop this connection lives on
    ConnectionStream stream_;
    asio::steady_timer timer_;
    std::uint64_t timer_generation_ = 0;
    std::string peer_;          // the peer's address as text
    std::string client_group_;  // what its connections are counted under
    bool admitted_ = false;
    std::atomic<Clock::rep> idle_since_{0};
    std::atomic<bool> evicting_{false};
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    std::unique_ptr<http::response<http::empty_body>> continue_;
    std::optional<http::response<http::span_body<const char>>> response_;
    Reply answer_;  // keeps the body the response points into
    Clock::time_point started_ = Clock::now();
    bool reading_ = false;
    bool timed_out_ = false;
    bool keep_alive_ = true;
    bool head_ = false;
    bool close_after_ = false;
    std::size_t drained_ = 0;
    std::array<char, 4096> drain_buffer_{};
};

bool ConnectionServer::Impl::add_session(Session* key, std::weak_ptr<Session> session,
                                         const std::string& client) {
    std::shared_ptr<Session> evicted;
    {
        std::lock_guard lock(sessions_mutex_);
        if (limits_clients()) {
            std::vector<Session*>& mine = by_client_[client];
            std::size_t open = 0;
            Session* oldest = nullptr;
            for (Session* other : mine) {
                if (other->evicting()) continue;
                ++open;
                const auto since = other->idle_since();
                if (since != 0 && (!oldest || since < oldest->idle_since())) oldest = other;
            }
            if (open >= limits_.max_connections_per_client) {
                if (oldest) evicted = sessions_[oldest].lock();
                if (!evicted) {
                    if (mine.empty()) by_client_.erase(client);
                    return false;
                }
                evicted->evicting() = true;
            }
            mine.push_back(key);
        }
        sessions_.emplace(key, std::move(session));
    }
    if (evicted) asio::post(evicted->executor(), [evicted] { evicted->evict(); });
    return true;
}

void ConnectionServer::Impl::remove_session(Session* key, const std::string& client) {
    std::lock_guard lock(sessions_mutex_);
    sessions_.erase(key);
    if (limits_clients()) {
        if (const auto found = by_client_.find(client); found != by_client_.end()) {
            std::erase(found->second, key);
            if (found->second.empty()) by_client_.erase(found);
        }
    }
    if (sessions_.size() + 1 == limits_.max_connections) {
        asio::post(acceptor_.get_executor(), [this] { accept_retry_.cancel(); });
    }
}

void ConnectionServer::Impl::stop_session(const std::shared_ptr<Session>& session) {
    asio::post(session->executor(), [session] { session->on_server_stop(); });
}

void ConnectionServer::Impl::accept() {
    if (stopping_) return;
    std::size_t open = 0;
    {
        std::lock_guard lock(sessions_mutex_);
        open = sessions_.size();
    }
    if (open >= limits_.max_connections) {
        // Wait for a connection to close (it cancels the timer) before taking another.
        accept_retry_.expires_after(std::chrono::seconds(1));
        accept_retry_.async_wait([this](error_code) { accept(); });
        return;
    }
    asio::io_context& context = *contexts_[next_context_++ % contexts_.size()];
    acceptor_.async_accept(context, [this, &context](error_code ec, tcp::socket socket) {
        if (ec == asio::error::operation_aborted || !acceptor_.is_open()) return;
        if (ec) {
            // Out of file handles or memory for a moment: try again shortly rather than spin.
            accept_retry_.expires_after(std::chrono::milliseconds(50));
            accept_retry_.async_wait([this](error_code) { accept(); });
            return;
        }
        std::make_shared<Session>(std::move(socket), context, *this)->start();
        accept();
    });
}

ParsedRequest parse_request(std::string_view bytes, const ConnectionLimits& limits) {
    ParsedRequest parsed;
    RequestParser parser;
    limit(parser, limits);
    // The header first, alone, so that its refusals come before any of the body is read.
    parser.eager(false);
    error_code ec;
    std::size_t used = 0;
    bool header_checked = false;  // once: the check sets the body's limit
    while (!ec && !parser.is_done() && used < bytes.size()) {
        const std::size_t n =
            parser.put(asio::buffer(bytes.data() + used, bytes.size() - used), ec);
        if (n == 0 && !ec) break;  // needs more than there is
        used += n;
        if (!ec && parser.is_header_done() && !header_checked) {
            header_checked = true;
            if (const int status = header_refusal(parser, limits)) {
                parsed.status = status;
                return parsed;
            }
        }
    }
    if (ec == http::error::need_more || (!ec && !parser.is_done())) {
        parsed.complete = false;
        return parsed;
    }
    if (ec) {
        parsed.status = read_refusal(ec);
        const std::size_t line_end = bytes.find('\n');
        const std::size_t line = line_end == std::string_view::npos ? bytes.size() : line_end;
        if (parsed.status == 431 && line > limits.max_line_bytes + 1) parsed.status = 414;
        return parsed;
    }
    if (const int status = header_checked ? 0 : header_refusal(parser, limits)) {
        parsed.status = status;
        return parsed;
    }
    const auto& message = parser.get();
    parsed.request.method = std::string(message.method_string());
    parsed.request.target = std::string(message.target());
    for (const auto& field : message) {
        parsed.request.headers.emplace_back(std::string(field.name_string()),
                                            std::string(field.value()));
    }
    parsed.request.body = message.body();
    parsed.complete = true;
    return parsed;
}

ConnectionServer::ConnectionServer(ConnectionLimits limits, int workers, Handler handler,
                                   StoreTest uses_store, Logger logger,
                                   std::shared_ptr<TlsContext> tls)
    : impl_(std::make_unique<Impl>(limits, workers, std::move(handler), std::move(uses_store),
                                   std::move(logger), std::move(tls))) {}

ConnectionServer::~ConnectionServer() = default;

int ConnectionServer::bind(const std::string& host, int port) {
    return impl_->bind(host, port);
}

void ConnectionServer::run() {
    impl_->run();
}

void ConnectionServer::stop() {
    impl_->stop();
}

}  // namespace online
