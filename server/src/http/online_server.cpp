/*
 * Routes HTTP requests to the board, run, login, social and page handlers, and writes the request
 * log. The connection layer calls back into one object: one callback tells whether a request may
 * wait on the store, one produces the reply and turns exceptions into statuses, and one masks and
 * logs the finished request. The handlers share one pacing object and the same options, and the
 * callbacks can run on several threads at once. Running blocks until a stop is asked for, and the
 * refusal counts still held are written after that.
 */
#include "http/online_server.h"

#include <atomic>
#include <optional>
#include <stdexcept>

#include "board/board_requests.h"
#include "http/client_address.h"
#include "http/connection_server.h"
#include "http/host_check.h"
#include "http/refusal_log.h"
#include "http/target.h"
#include "pacing/client_pacing.h"
#include "runs/run_requests.h"
#include "runs/verifier_pool.h"
#include "social/login.h"
#include "social/social_requests.h"
#include "storage/store_error.h"
#include "web/page_settings.h"
#include "web/web_files.h"

namespace online {
namespace {

Reply method_not_allowed(std::string_view allowed) {
    Reply reply = Reply::text(405, "method not allowed\n");
    reply.headers.emplace_back("Allow", std::string(allowed));
    return reply;
}

bool is_read_method(const std::string& method) {
    return method == "GET" || method == "HEAD";
}

// The final slash is part of the match: "/lb" alone is no board request and falls through to the
// page's files or 404.
constexpr std::string_view kBoard = "/lb/";
constexpr std::string_view kSocial = "/social/";
constexpr std::string_view kLogin = "/social/login";

// Refusals that a flooding client makes by the thousand: pacing, and logins refused for a
// wrong secret. These are logged once per client and minute.
bool is_refusal(const HttpRequest& request, int status) {
    // A 403 counts only on the login path; one from another path is logged each time.
    return status == 429 || (status == 403 && split_target(request.target).path == kLogin);
}

}  // namespace

class OnlineServer::Impl {
public:
    // Members are initialised in the order they are declared, not in the order written here. The
    // options therefore come first, since the later members read them, and the pacing object
    // precedes the handlers that take its address. The callbacks capture this, so the object must
    // stay where it was built.
    Impl(Storage& storage, ServerOptions options)
        : options_(std::move(options)),
          pacing_(storage, options_.pacing, options_.now_millis),
          verifier_(options_.verifier.worker_program.empty()
                        ? nullptr
                        : std::make_unique<VerifierPool>(options_.verifier)),
          board_(storage, options_.codes, {options_.pipe_limit, options_.max_entries},
                 options_.now_seconds, &pacing_, verified_score(storage, options_.verified_adds)),
          runs_(storage, options_.codes, verifier_.get(), options_.now_millis, &pacing_,
                options_.ticket_lifetime),
          login_(storage, options_.token_lifetime, options_.now_seconds, &pacing_),
          social_(storage, login_),
          connections_(
              with_uploads(options_.limits), options_.threads,
              [this](const HttpRequest& request) { return answer(request); },
              [this](const HttpRequest& request) { return uses_store(request); },
              [this](const RequestRecord& record) { log(record); }, options_.tls) {
        // Without web files there is no host check, and requests are answered whatever their Host
        // header says.
        if (options_.web_files) host_check_.emplace(options_.public_names);
    }

    int bind(const std::string& host, int port) { return connections_.bind(host, port); }
    void run() {
        connections_.run();
        // By now the requests in progress are answered, so this writes the counts of minutes that
        // are not over yet as well; they would otherwise be lost on exit.
        write_refusal_summaries(true);
    }
    void stop() { connections_.stop(); }

private:
    static BoardRequests::VerifiedScore verified_score(RunStore& runs, bool verified_adds) {
        // With verified mode off the board gets an empty function instead of a lookup.
        if (!verified_adds) return {};
        // The store is captured by reference, so it must outlive this server. A name without a
        // verified run gives no score, which stays distinct from a score of 0.
        return [&runs](std::string_view name) -> std::optional<std::int32_t> {
            const std::optional<VerifiedRun> run = runs.verified_run(name, false);
            if (!run) return std::nullopt;
            return run->score;
        };
    }

    // Run uploads are the one request that takes a large body.
    static ConnectionLimits with_uploads(ConnectionLimits limits) {
        // This replaces any predicate the caller set in the limits. The prefix test stands before
        // substr() because substr() throws when the path is shorter than "/lb/".
        limits.takes_large_body = [](std::string_view method, std::string_view target) {
            const std::string_view path = split_target(target).path;
            return method == "POST" && path.starts_with(kBoard) &&
                   RunRequests::is_run_request(path.substr(kBoard.size()));
        };
        return limits;
    }

    void log(const RequestRecord& record) {
        // An empty method means the request line could not be read, so the target holds raw input
        // and needs the mask for whole lines. Either way, the masked text is what reaches the log.
        const std::string target =
            record.method.empty() ? mask_request_line(record.target) : mask_target(record.target);
        sink(format_request_line(std::chrono::system_clock::now(), record.client, record.method,
                                 target, record.status, record.took, record.note));
        // No timer drives the summaries: counts of minutes that are over come out when a later
        // request is logged, or at the end of run().
        write_refusal_summaries(false);
    }

    void write_refusal_summaries(bool everything) {
        for (const std::string& text : refusals_.summaries(RefusalLog::Clock::now(), everything)) {
            sink(format_notice_line(std::chrono::system_clock::now(), text));
        }
    }

    void sink(std::string_view line) {
        if (options_.log_sink) {
            options_.log_sink(line);
        } else {
            stderr_log_(line);
        }
    }

    HandledRequest answer(const HttpRequest& request) {
        HandledRequest handled;
        // The error text goes into the note for the log, while the client gets a fixed message.
        // The store's error is caught ahead of the general one, so that it gives 503 and not 500.
        try {
            handled.reply = route(request);
        } catch (const StoreError& error) {
            handled.note = error.what();
            handled.reply = Reply::text(503, "storage unavailable\n");
        } catch (const std::exception& error) {
            handled.note = error.what();
            handled.reply = Reply::text(500, "internal error\n");
        }
        // The first refusal of an address group in a minute is logged with a note that more may
        // follow. If 40 more arrive in that minute, each is only counted and marked as not logged.
        // A note already set by an error is kept.
        if (is_refusal(request, handled.reply.status)) {
            handled.logged =
                refusals_.admit(address_group(request.client_address), RefusalLog::Clock::now());
            if (handled.logged && handled.note.empty()) {
                handled.note =
                    "(more refusals of this client within a minute are counted, "
                    "not logged one by one)";
            }
        }
        return handled;
    }

    // A server that hands out its page's settings answers only for names that cannot be an
    // attacker's (see HostCheck).
    bool misdirected(const HttpRequest& request) const {
        // A request without a Host header yields an empty name, which the check refuses.
        return host_check_ && !host_check_->allows(request.get_header_value("Host"));
    }

    // Only the board and the social service touch the store; the game's files, the page's
    // settings and refusals are answered without it.
    bool uses_store(const HttpRequest& request) const {
        // This must agree with route(): a misdirected request gets its 421 there before a handler
        // is reached, so it need not queue with requests that wait on the store.
        if (misdirected(request)) return false;
        const std::string_view path = split_target(request.target).path;
        return path.starts_with(kBoard) || path.starts_with(kSocial);
    }

    Reply route(const HttpRequest& request) {
        if (misdirected(request)) return Reply::text(421, "misdirected request\n");
        const Target target = split_target(request.target);
        if (target.path.starts_with(kBoard)) {
            const std::string_view board_path = target.path.substr(kBoard.size());
            // Tested before the method check below, because uploads are POST requests and would
            // otherwise be answered 405.
            if (RunRequests::is_run_request(board_path)) {
                return runs_.handle(request.method, board_path, target.query, request.body,
                                    address_group(request.client_address));
            }
            if (!is_read_method(request.method)) return method_not_allowed("GET, HEAD");
            return board_.handle(target.path.substr(kBoard.size()),
                                 address_group(request.client_address));
        }
        // The login path also starts with the social prefix, so it has to be matched first;
        // otherwise its POST would be refused as a method that does not read.
        if (target.path == kLogin) {
            if (request.method != "POST") return method_not_allowed("POST");
            return social_.login(request.body, address_group(request.client_address));
        }
        if (target.path.starts_with(kSocial)) {
            if (!is_read_method(request.method)) return method_not_allowed("GET, HEAD");
            return social_.graph(target.path.substr(kSocial.size()), target.query,
                                 request.get_header_value("Authorization"));
        }
        // Settings are tried before the files, so a file of the same path cannot replace them.
        // When neither matches, the request ends in the 404 below, as do other methods outside the
        // board and social paths.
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

    ServerOptions options_;
    ClientPacing pacing_;
    std::unique_ptr<VerifierPool> verifier_;  // null: this server flies no runs
    BoardRequests board_;
    RunRequests runs_;
    LoginService login_;
    SocialRequests social_;
    LogSink stderr_log_ = stderr_log_sink();
    std::optional<HostCheck> host_check_;
    RefusalLog refusals_;
    // Declared last, so it is built after and destroyed before the members its callbacks use.
    ConnectionServer connections_;
};

namespace {

// Fills in only the clocks the caller left empty, so a test can supply its own. It has to run
// before the implementation is built, because the constructor there hands these functions to the
// handlers.
ServerOptions with_defaults(ServerOptions options) {
    if (!options.now_seconds) {
        options.now_seconds = [] {
            return std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                .count();
        };
    }
    if (!options.now_millis) {
        options.now_millis = [] {
            return std::chrono::duration_cast<std::chrono::milliseconds>(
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
