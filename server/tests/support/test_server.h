#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "board/board_codes.h"
#include "http/online_server.h"
#include "storage/storage.h"
#include "support/redis_process.h"
#include "support/temp_dir.h"

namespace online::test {

enum class Backend { sqlite, redis };

std::string backend_name(Backend backend);
inline void PrintTo(Backend backend, std::ostream* out) {
    *out << backend_name(backend);
}

// Where a test's data lives: a SQLite file in a temp folder, or a private redis-server with
// a key prefix of the test's own. open() gives a new store on the same data, as a restarted
// (or a second) server process would see it.
class BackendHost {
public:
    explicit BackendHost(Backend backend);

    // Why the backend cannot run here (redis-server missing), or empty.
    static std::string unavailable_reason(Backend backend);

    std::unique_ptr<Storage> open();
    Backend backend() const { return backend_; }
    std::filesystem::path sqlite_path() const { return dir_.path() / "board.sqlite3"; }
    RedisProcess* redis() const { return redis_.get(); }

private:
    Backend backend_;
    TempDir dir_;
    std::shared_ptr<RedisProcess> redis_;
    std::string key_prefix_;
};

struct TestServerOptions {
    std::size_t pipe_limit = 1000;
    std::size_t max_entries = 100'000;
    // Tests send from the loopback: unpaced unless a test asks for pacing.
    PacingLimits pacing = [] {
        PacingLimits limits;
        limits.pace_loopback = false;
        return limits;
    }();
    std::chrono::seconds token_lifetime{3600};
    int threads = 32;
    ConnectionLimits limits;
    WebFiles* web_files = nullptr;
    std::vector<std::string> public_names;
    std::shared_ptr<TlsContext> tls;
    // The board's own tests add scores as they come; the tests of verified runs switch it on.
    bool verified_adds = false;
    VerifierLimits verifier;  // no worker program: uploads are answered 503
};

// The real server on a free loopback port, run on a thread of the test, with a clock the test
// moves by hand and the request log kept for inspection.
class TestServer {
public:
    explicit TestServer(BackendHost& host, TestServerOptions options = {});
    ~TestServer();

    int port() const { return port_; }
    const BoardCodes& codes() const { return codes_; }
    // What clears the board and deletes entries: the administration code.
    const std::string& admin_code() const { return codes_.admin_code; }

    // A client sending paths exactly as given (they are escaped already, as the game does).
    httplib::Client client() const;
    httplib::Result get(const std::string& path, const httplib::Headers& headers = {}) const;

    // The board requests, with the right codes and a name escaped as the game escapes it.
    httplib::Result add(std::string_view name, long long score) const;
    httplib::Result pipe() const;
    httplib::Result clear() const;
    httplib::Result remove(std::string_view name) const;

    // The verified runs' requests, with the right codes.
    httplib::Result start_run() const;
    httplib::Result upload_run(std::string_view name, const std::string& recording) const;
    httplib::Result download_run(std::string_view name) const;

    // Stops the server, closes the store, and starts both again on the same data.
    void restart();

    void advance_clock(std::chrono::milliseconds by) { now_ms_ += by.count(); }
    std::vector<std::string> log_lines() const;

private:
    void start();
    void stop();

    BackendHost& host_;
    TestServerOptions options_;
    BoardCodes codes_;
    std::atomic<std::int64_t> now_ms_{1'700'000'000'000};
    mutable std::mutex log_mutex_;
    std::vector<std::string> log_;
    std::unique_ptr<Storage> storage_;
    std::unique_ptr<OnlineServer> server_;
    std::thread thread_;
    int port_ = 0;
};

// One parsed pipe line.
struct PipeLine {
    std::string name;
    long long score = 0;
    std::vector<std::string> fields;
};
std::vector<PipeLine> parse_pipe(const std::string& body);

}  // namespace online::test
