/*
 * Runs the real server inside the test process, on either storage backend, and wraps its requests.
 * A BackendHost owns the place where the data lives and hands out stores on it; a TestServer opens
 * one store, puts an OnlineServer on top and runs that on its own thread. Since the host outlives
 * each store, a restart finds the same data. The request helpers build paths from the server's
 * codes, and parse_pipe() turns the board's text answer back into fields.
 */
#include "support/test_server.h"

#include <stdexcept>

#include "storage/redis/redis_store.h"
#include "storage/sqlite/sqlite_store.h"
#include "support/game_escape.h"

namespace online::test {
namespace {

// One redis-server serves every test of a test program; tests keep apart by key prefix.
std::shared_ptr<RedisProcess> shared_redis() {
    static std::mutex mutex;
    // A weak pointer, so this function does not keep the server alive: it goes with the last
    // BackendHost that holds it, and the next Redis test after that starts a new one.
    static std::weak_ptr<RedisProcess> running;
    std::lock_guard lock(mutex);
    std::shared_ptr<RedisProcess> redis = running.lock();
    if (!redis) {
        redis = std::make_shared<RedisProcess>();
        running = redis;
    }
    return redis;
}

// The process id keeps test programs apart and the counter keeps hosts within one apart:
// "test4711-0:", then "test4711-1:".
std::string unique_prefix() {
    static std::atomic<int> counter{0};
    return "test" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ":";
}

}  // namespace

std::string backend_name(Backend backend) {
    return backend == Backend::sqlite ? "SQLite" : "Redis";
}

// With SQLite redis_ stays null and the prefix empty; the temp folder alone keeps the data apart.
BackendHost::BackendHost(Backend backend) : backend_(backend) {
    if (backend_ == Backend::redis) {
        redis_ = shared_redis();
        key_prefix_ = unique_prefix();
    }
}

std::string BackendHost::unavailable_reason(Backend backend) {
    if (backend == Backend::redis && !RedisProcess::find_program()) {
        return "redis-server is not installed (the setup script installs it); Redis tests skipped";
    }
    return {};
}

std::unique_ptr<Storage> BackendHost::open() {
    if (backend_ == Backend::sqlite) {
        return std::make_unique<SqliteStore>(sqlite_path().string());
    }
    return std::make_unique<RedisStore>(RedisAddress{"127.0.0.1", redis_->port(), 0}, key_prefix_);
}

// The codes are made once here and not in start(), so they stay valid across restart(). `host` is
// kept by reference and must outlive this object.
TestServer::TestServer(BackendHost& host, TestServerOptions options)
    : host_(host), options_(options) {
    codes_.write_code = generate_write_code();
    codes_.read_code = generate_read_code();
    codes_.admin_code = generate_admin_code();
    start();
}

TestServer::~TestServer() {
    stop();
}

// Builds from the bottom up: the store first, since the server is given a reference to it, then
// the server, and its thread last. The callbacks capture `this` and read the object's own clock
// and log.
void TestServer::start() {
    storage_ = host_.open();
    ServerOptions options;
    options.codes = codes_;
    options.pipe_limit = options_.pipe_limit;
    options.max_entries = options_.max_entries;
    options.pacing = options_.pacing;
    options.token_lifetime = options_.token_lifetime;
    options.threads = options_.threads;
    options.limits = options_.limits;
    options.web_files = options_.web_files;
    options.public_names = options_.public_names;
    options.tls = options_.tls;
    options.verified_adds = options_.verified_adds;
    options.verifier = options_.verifier;
    // Both clocks come from one counter, so they cannot drift apart: 1'700'000'000'000 ms reads as
    // 1'700'000'000 s.
    options.now_seconds = [this] { return now_ms_.load() / 1000; };
    options.now_millis = [this] { return now_ms_.load(); };
    options.log_sink = [this](std::string_view line) {
        // The server logs while the test's thread may be reading log_lines(), so both sides take
        // the lock.
        std::lock_guard lock(log_mutex_);
        log_.emplace_back(line);
    };
    server_ = std::make_unique<OnlineServer>(*storage_, options);
    // Port 0 lets the system choose. The port is stored before the thread starts, and it may
    // differ after a restart().
    port_ = server_->bind("127.0.0.1", 0);
    thread_ = std::thread([this] { server_->run(); });
}

// Undoes start() in reverse. The thread must be joined before the server it runs in is destroyed,
// and the store goes last because the server refers to it. A second call finds no server and does
// nothing.
void TestServer::stop() {
    if (!server_) return;
    server_->stop();
    thread_.join();
    server_.reset();
    storage_.reset();
}

void TestServer::restart() {
    stop();
    start();
}

httplib::Client TestServer::client() const {
    httplib::Client client("127.0.0.1", port_);
    // The helpers escape names themselves; encoding again would turn each % into %25.
    client.set_url_encode(false);
    client.set_connection_timeout(std::chrono::seconds(5));
    client.set_read_timeout(std::chrono::seconds(10));
    return client;
}

httplib::Result TestServer::get(const std::string& path, const httplib::Headers& headers) const {
    return client().Get(path, headers);
}

httplib::Result TestServer::add(std::string_view name, long long score) const {
    return get("/lb/" + codes_.write_code + "/add/" + game_escape(name) + "/" +
               std::to_string(score));
}

httplib::Result TestServer::pipe() const {
    return get("/lb/" + codes_.read_code + "/pipe/");
}

httplib::Result TestServer::clear() const {
    return get("/lb/" + admin_code() + "/clear");
}

httplib::Result TestServer::remove(std::string_view name) const {
    return get("/lb/" + admin_code() + "/delete/" + game_escape(name));
}

httplib::Result TestServer::start_run() const {
    return client().Post("/lb/" + codes_.write_code + "/runs/start", "", "text/plain");
}

httplib::Result TestServer::upload_run(std::string_view name, const std::string& recording) const {
    return client().Post("/lb/" + codes_.write_code + "/runs?name=" + game_escape(name), recording,
                         "application/octet-stream");
}

httplib::Result TestServer::download_run(std::string_view name) const {
    return get("/lb/" + codes_.read_code + "/runs/" + game_escape(name));
}

std::vector<std::string> TestServer::log_lines() const {
    // A copy is returned, so the caller can go through it without the lock while the server logs
    // on.
    std::lock_guard lock(log_mutex_);
    return log_;
}

// Splits lines at '|': "ann|42\n" gives the fields "ann" and "42", so the name "ann" and the score
// 42. Empty lines are skipped, and a last line without a newline still counts. A line with no bar
// keeps score 0; a second field that does not start with a number makes std::stoll throw.
std::vector<PipeLine> parse_pipe(const std::string& body) {
    std::vector<PipeLine> lines;
    std::size_t start = 0;
    while (start < body.size()) {
        std::size_t end = body.find('\n', start);
        if (end == std::string::npos) end = body.size();
        const std::string line = body.substr(start, end - start);
        start = end + 1;
        if (line.empty()) continue;
        PipeLine parsed;
        std::size_t field_start = 0;
        while (true) {
            const std::size_t bar = line.find('|', field_start);
            // When no bar is left, the count comes from npos and is huge; substr cuts it to the
            // rest of the line.
            parsed.fields.push_back(line.substr(field_start, bar - field_start));
            if (bar == std::string::npos) break;
            field_start = bar + 1;
        }
        parsed.name = parsed.fields[0];
        if (parsed.fields.size() > 1) parsed.score = std::stoll(parsed.fields[1]);
        lines.push_back(std::move(parsed));
    }
    return lines;
}

}  // namespace online::test
