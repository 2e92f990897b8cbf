#include "http/online_server.h"

#include <sys/socket.h>

#include <httplib.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "board/board_requests.h"
#include "http/target.h"
#include "social/login.h"
#include "social/social_requests.h"
#include "storage/store_error.h"
#include "web/page_settings.h"
#include "web/web_files.h"

namespace online {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kMaxBodyBytes = 16 * 1024;
constexpr std::size_t kKeepAliveRequests = 100000;
constexpr int kListenBacklog = 1024;

// What the request log needs to know about the request this thread is handling.
struct RequestContext {
    bool started = false;
    Clock::time_point start;
    std::string note;
};
thread_local RequestContext t_request;

// Gives access to the listening socket, to raise the small backlog the library builds with.
class ListeningServer : public httplib::Server {
public:
    void widen_backlog() { ::listen(svr_sock_, kListenBacklog); }
};

Reply method_not_allowed(std::string_view allowed) {
    Reply reply = Reply::text(405, "method not allowed\n");
    reply.headers.emplace_back("Allow", std::string(allowed));
    return reply;
}

bool is_read_method(const std::string& method) {
    return method == "GET" || method == "HEAD";
}

bool declares_body(const httplib::Request& request) {
    return request.has_header("Transfer-Encoding") ||
           (request.has_header("Content-Length") &&
            request.get_header_value("Content-Length") != "0");
}

// Methods the library reads a body for before it calls the handlers registered below.
bool takes_body(const std::string& method) {
    return method == "POST" || method == "PUT" || method == "PATCH" || method == "DELETE" ||
           method == "OPTIONS";
}

}  // namespace

class OnlineServer::Impl {
public:
    Impl(Storage& storage, ServerOptions options)
        : options_(std::move(options)),
          board_(storage, options_.codes, options_.pipe_limit, options_.now_seconds),
          login_(storage, options_.token_lifetime, options_.now_seconds),
          social_(storage, login_) {
        configure();
    }

    int bind(const std::string& host, int port) {
        const bool bound =
            port == 0 ? (port = http_.bind_to_any_port(host)) > 0 : http_.bind_to_port(host, port);
        if (!bound) throw std::runtime_error("cannot listen on " + host);
        http_.widen_backlog();
        return port;
    }

    void run() {
        {
            std::lock_guard lock(run_mutex_);
            if (stop_requested_) return;
            run_started_ = true;
        }
        const bool listened = http_.listen_after_bind();
        run_finished_ = true;
        if (!listened && !stop_requested_) {
            throw std::runtime_error("the server stopped listening");
        }
    }

    void stop() {
        {
            std::lock_guard lock(run_mutex_);
            stop_requested_ = true;
            if (!run_started_) return;
        }
        // The library ignores a stop that comes before its accept loop is up: wait for it.
        while (!http_.is_running() && !run_finished_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        http_.stop();
    }

private:
    void configure() {
        const int threads = options_.threads;
        http_.new_task_queue = [threads] {
            return new httplib::ThreadPool(static_cast<std::size_t>(threads));
        };
        http_.set_tcp_nodelay(true);
        http_.set_keep_alive_max_count(kKeepAliveRequests);
        http_.set_payload_max_length(kMaxBodyBytes);

        http_.set_pre_routing_handler(
            [this](const httplib::Request& request, httplib::Response& response) {
                t_request = RequestContext{true, Clock::now(), {}};
                // Requests without a body are answered here, straight from the raw target.
                if (is_read_method(request.method)) {
                    answer(request, response);
                    // The library never reads a body sent with a GET, so its bytes would be
                    // taken for the next request: tell the client (or proxy) to send no more
                    // on this connection.
                    if (declares_body(request)) response.set_header("Connection", "close");
                    return httplib::Server::HandlerResponse::Handled;
                }
                if (takes_body(request.method)) {
                    // A request that announces no body (no Content-Length, no
                    // Transfer-Encoding) has none: answer it at once, where the library would
                    // wait for one until its read time-out. A declared body is read first, so
                    // the connection stays in step.
                    if (declares_body(request)) return httplib::Server::HandlerResponse::Unhandled;
                    answer(request, response);
                    return httplib::Server::HandlerResponse::Handled;
                }
                // Methods the library has no handlers for (TRACE, CONNECT) are answered like
                // the rest; as with a GET, a body they came with is not read.
                answer(request, response);
                response.set_header("Connection", "close");
                return httplib::Server::HandlerResponse::Handled;
            });
        // Everything else arrives here once the library has read its body.
        const auto with_body = [this](const httplib::Request& request,
                                      httplib::Response& response) { answer(request, response); };
        constexpr const char* kAnyPath = R"([\s\S]*)";
        http_.Post(kAnyPath, with_body);
        http_.Put(kAnyPath, with_body);
        http_.Patch(kAnyPath, with_body);
        http_.Delete(kAnyPath, with_body);
        http_.Options(kAnyPath, with_body);

        http_.set_logger(
            [this](const httplib::Request& request, const httplib::Response& response) {
                const auto took =
                    t_request.started ? Clock::now() - t_request.start : Clock::duration{};
                sink(format_request_line(std::chrono::system_clock::now(), request.method,
                                         mask_target(request.target), response.status, took,
                                         t_request.note));
                t_request = RequestContext{};
            });
    }

    void sink(std::string_view line) {
        if (options_.log_sink) {
            options_.log_sink(line);
        } else {
            stderr_log_(line);
        }
    }

    void answer(const httplib::Request& request, httplib::Response& response) {
        Reply reply;
        try {
            reply = route(request);
        } catch (const StoreError& error) {
            t_request.note = error.what();
            reply = Reply::text(503, "storage unavailable\n");
        } catch (const std::exception& error) {
            t_request.note = error.what();
            reply = Reply::text(500, "internal error\n");
        }
        response.status = reply.status;
        for (const auto& [name, value] : reply.headers) response.set_header(name, value);
        response.set_header("Cache-Control", "no-store");
        if (reply.body) {
            response.set_content(reply.body->data(), reply.body->size(),
                                 reply.content_type.c_str());
        }
    }

    Reply route(const httplib::Request& request) {
        const Target target = split_target(request.target);
        constexpr std::string_view kBoard = "/lb/";
        constexpr std::string_view kSocial = "/social/";
        constexpr std::string_view kLogin = "/social/login";
        if (target.path.starts_with(kBoard)) {
            if (!is_read_method(request.method)) return method_not_allowed("GET, HEAD");
            return board_.handle(target.path.substr(kBoard.size()));
        }
        if (target.path == kLogin) {
            if (request.method != "POST") return method_not_allowed("POST");
            return social_.login(request.body);
        }
        if (target.path.starts_with(kSocial)) {
            if (!is_read_method(request.method)) return method_not_allowed("GET, HEAD");
            return social_.graph(target.path.substr(kSocial.size()), target.query,
                                 request.get_header_value("Authorization"));
        }
        if (options_.web_files && is_read_method(request.method)) {
            // The page's own settings come from this server, so it uses this board.
            if (target.path == kPageSettingsPath) return page_settings_reply(options_.codes);
            if (auto file = options_.web_files->handle({target.path,
                                                        request.get_header_value("Accept-Encoding"),
                                                        request.get_header_value("If-None-Match")}))
                return *file;
        }
        return Reply::text(404, "no such request\n");
    }

    std::mutex run_mutex_;
    std::atomic<bool> stop_requested_{false};
    bool run_started_ = false;
    std::atomic<bool> run_finished_{false};

    ServerOptions options_;
    BoardRequests board_;
    LoginService login_;
    SocialRequests social_;
    LogSink stderr_log_ = stderr_log_sink();
    ListeningServer http_;
};

namespace {

ServerOptions with_defaults(ServerOptions options) {
    if (!options.now_seconds) {
        options.now_seconds = [] {
            return std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                .count();
        };
    }
    return options;
}

}  // namespace

OnlineServer::OnlineServer(Storage& storage, ServerOptions options)
    : impl_(std::make_unique<Impl>(storage, with_defaults(std::move(options)))) {}

OnlineServer::~OnlineServer() = default;

int OnlineServer::bind(const std::string& host, int port) {
    return impl_->bind(host, port);
}

void OnlineServer::run() {
    impl_->run();
}

void OnlineServer::stop() {
    impl_->stop();
}

}  // namespace online
