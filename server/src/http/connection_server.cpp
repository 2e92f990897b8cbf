#include "http/connection_server.h"

#include <sys/resource.h>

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

namespace online {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;
using error_code = boost::system::error_code;

constexpr int kListenBacklog = 1024;
constexpr std::size_t kFirstRead = 4096;
// After the last answer on a connection the server stops sending at once, then reads and drops
// what the client may still be sending for a moment, so that closing does not reset the
// connection before the client has read the answer.
constexpr std::chrono::milliseconds kLingerTime{2000};
constexpr std::size_t kLingerBytes = 256 * 1024;
constexpr std::size_t kLoggedStartBytes = 256;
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

void limit(RequestParser& parser, const ConnectionLimits& limits) {
    parser.header_limit(static_cast<std::uint32_t>(limits.max_header_bytes));
    parser.body_limit(limits.max_body_bytes);
}

// The status a request whose header has arrived is refused with, or 0 when it may go on.
int header_refusal(const RequestParser& parser, const ConnectionLimits& limits) {
    const auto& request = parser.get();
    if (request.target().size() > limits.max_line_bytes) return 414;
    for (const auto& field : request) {
        // "Name: value" and its line end.
        if (field.name_string().size() + field.value().size() + 4 > limits.max_line_bytes) {
            return 431;
        }
    }
    return 0;
}

// The status a request that could not be read whole is answered with; 0 for none (the client
// is gone, or its time ran out and the stream is closed already).
int read_refusal(error_code ec) {
    if (ec == asio::error::operation_aborted || ec == http::error::end_of_stream ||
        ec == asio::error::eof || ec == asio::error::connection_reset ||
        ec == http::error::partial_message || ec == beast::error::timeout) {
        return 0;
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
        default:
            return "malformed request\n";
    }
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
    Impl(ConnectionLimits limits, int workers, Handler handler, Logger logger)
        : limits_(limits),
          handler_(std::move(handler)),
          logger_(std::move(logger)),
          contexts_(make_contexts()),
          workers_(static_cast<std::size_t>(std::max(workers, 1))),
          acceptor_(*contexts_[0]),
          accept_retry_(*contexts_[0]) {
        for (auto& context : contexts_) keep_running_.push_back(asio::make_work_guard(*context));
    }

    ~Impl() { workers_.join(); }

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
    void log(const RequestRecord& record) const {
        if (logger_) logger_(record);
    }
    asio::thread_pool& workers() { return workers_; }

    void add_session(Session* key, std::weak_ptr<Session> session) {
        std::lock_guard lock(sessions_mutex_);
        sessions_.emplace(key, std::move(session));
    }
    void remove_session(Session* key);

private:
    using WorkGuard = asio::executor_work_guard<asio::io_context::executor_type>;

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

    ConnectionLimits limits_;
    Handler handler_;
    Logger logger_;
    std::vector<std::unique_ptr<asio::io_context>> contexts_;
    std::vector<WorkGuard> keep_running_;
    std::size_t next_context_ = 0;  // the acceptor's thread only
    asio::thread_pool workers_;
    tcp::acceptor acceptor_;
    asio::steady_timer accept_retry_;

    std::mutex state_mutex_;
    std::atomic<bool> stopping_{false};
    bool running_ = false;

    std::mutex sessions_mutex_;
    std::unordered_map<Session*, std::weak_ptr<Session>> sessions_;
};

// One connection: reads a request, has a worker answer it, writes the answer, and again.
class Session : public std::enable_shared_from_this<Session> {
public:
    Session(tcp::socket socket, asio::io_context& context, ConnectionServer::Impl& server)
        : server_(server),
          context_(context),
          stream_(std::move(socket)),
          buffer_(buffer_limit(server.limits())) {}

    ~Session() { server_.remove_session(this); }

    void start() {
        server_.add_session(this, weak_from_this());
        error_code ignored;
        stream_.socket().set_option(tcp::no_delay(true), ignored);
        wait_for_request();
    }

    // The server stops: a connection waiting for (or in the middle of) a request is closed;
    // one whose request is being answered gets its answer first.
    void on_server_stop() {
        if (reading_) {
            error_code ignored;
            stream_.socket().close(ignored);
        }
    }

    auto executor() { return stream_.get_executor(); }

private:
    static std::size_t buffer_limit(const ConnectionLimits& limits) {
        // A whole header and body, and room for what a pipelining client sent after them.
        return limits.max_header_bytes + limits.max_body_bytes + kFirstRead;
    }

    // Waits for the first byte of the next request, at most the idle time-out.
    void wait_for_request() {
        if (server_.stopping()) return close();
        reading_ = true;
        if (buffer_.size() > 0) return read_header();
        stream_.expires_after(server_.limits().idle_timeout);
        stream_.async_read_some(buffer_.prepare(kFirstRead),
                                [self = shared_from_this()](error_code ec, std::size_t n) {
                                    self->buffer_.commit(n);
                                    if (ec) return self->close();
                                    self->read_header();
                                });
    }

    void read_header() {
        started_ = Clock::now();
        parser_.emplace();
        limit(*parser_, server_.limits());
        stream_.expires_after(server_.limits().request_timeout);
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
        if (ec == beast::error::timeout) log_refused(408);  // the socket is closed already
        const int status = read_refusal(ec);
        if (status == 0) return close();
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
        server_.log(record);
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
        stream_.expires_never();
        auto message = parser_->release();
        parser_.reset();
        keep_alive_ = message.keep_alive();
        head_ = message.method() == http::verb::head;
        HttpRequest request;
        request.method = std::string(message.method_string());
        request.target = std::string(message.target());
        for (const auto& field : message) {
            request.headers.emplace_back(std::string(field.name_string()),
                                         std::string(field.value()));
        }
        request.body = std::move(message.body());
        // The handler may wait on the store: it runs on a worker, never on an I/O thread. The
        // guard keeps the I/O threads running until its answer is back.
        asio::post(server_.workers(), [self = shared_from_this(), request = std::move(request),
                                       guard = asio::make_work_guard(context_)] {
            HandledRequest handled;
            try {
                handled = self->server_.handler()(request);
            } catch (const std::exception& error) {
                handled.reply = Reply::text(500, "internal error\n");
                handled.note = error.what();
            } catch (...) {
                handled.reply = Reply::text(500, "internal error\n");
            }
            RequestRecord record{request.method, request.target, handled.reply.status,
                                 Clock::now() - self->started_, std::move(handled.note)};
            self->server_.log(record);
            asio::post(self->executor(), [self, reply = std::move(handled.reply)]() mutable {
                self->write(std::move(reply));
            });
        });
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
        stream_.expires_after(server_.limits().write_timeout);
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
        stream_.expires_after(kLingerTime);
        drain();
    }

    void drain() {
        stream_.async_read_some(asio::buffer(drain_buffer_),
                                [self = shared_from_this()](error_code ec, std::size_t n) {
                                    self->drained_ += n;
                                    if (ec || self->drained_ > kLingerBytes) return self->close();
                                    self->drain();
                                });
    }

    void close() {
        reading_ = false;
        error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
        stream_.socket().close(ignored);
    }

    ConnectionServer::Impl& server_;
    asio::io_context& context_;  // the event loop this connection lives on
    beast::tcp_stream stream_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    std::unique_ptr<http::response<http::empty_body>> continue_;
    std::optional<http::response<http::span_body<const char>>> response_;
    Reply answer_;  // keeps the body the response points into
    Clock::time_point started_ = Clock::now();
    bool reading_ = false;
    bool keep_alive_ = true;
    bool head_ = false;
    bool close_after_ = false;
    std::size_t drained_ = 0;
    std::array<char, 4096> drain_buffer_{};
};

void ConnectionServer::Impl::remove_session(Session* key) {
    std::lock_guard lock(sessions_mutex_);
    sessions_.erase(key);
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
    parser.eager(true);
    error_code ec;
    std::size_t used = 0;
    while (!ec && !parser.is_done() && used < bytes.size()) {
        const std::size_t n =
            parser.put(asio::buffer(bytes.data() + used, bytes.size() - used), ec);
        if (n == 0 && !ec) break;  // needs more than there is
        used += n;
        if (!ec && parser.is_header_done() && !parser.is_done()) {
            if (const int status = header_refusal(parser, limits)) {
                parsed.status = status;
                return parsed;
            }
        }
    }
    if (ec == http::error::need_more || (!ec && !parser.is_done())) {
        parsed.complete = false;
        if (!ec && parser.is_header_done()) parsed.status = header_refusal(parser, limits);
        return parsed;
    }
    if (ec) {
        parsed.status = read_refusal(ec);
        return parsed;
    }
    if (const int status = header_refusal(parser, limits)) {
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
                                   Logger logger)
    : impl_(std::make_unique<Impl>(limits, workers, std::move(handler), std::move(logger))) {}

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
