// The game's files and the page's settings never wait for the store, and the store's own
// requests give up in time when it stalls: Redis stopped (SIGSTOP), or the SQLite file locked
// by another writer. Also what a client that stops reading may cost the host.
#include <sqlite3.h>

#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <sstream>
#include <thread>

#include "support/raw_client.h"
#include "support/temp_dir.h"
#include "support/test_server.h"
#include "web/web_files.h"

namespace online::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

void write_file(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// Holds the write lock of a SQLite file, as another program writing to it would.
class SqliteLock {
public:
    explicit SqliteLock(const std::filesystem::path& file) {
        EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~SqliteLock() {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
    }

private:
    sqlite3* db_ = nullptr;
};

class StalledStoreTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        if (const std::string why = BackendHost::unavailable_reason(GetParam()); !why.empty()) {
            GTEST_SKIP() << why;
        }
        write_file(dir_.path() / "web" / "index.html", "<!doctype html><title>game</title>");
        write_file(dir_.path() / "web" / "game.js", std::string(60 * 1024, 'j'));
        files_ = std::make_unique<WebFiles>(dir_.path() / "web");
        host_ = std::make_unique<BackendHost>(GetParam());
        TestServerOptions options;
        options.threads = 2;  // a few stalled requests take every worker
        options.web_files = files_.get();
        server_ = std::make_unique<TestServer>(*host_, options);
        ASSERT_EQ(server_->add("before", 1)->status, 200);
    }

    // Holds the store up until the returned value is dropped.
    std::shared_ptr<void> stall() {
        if (GetParam() == Backend::sqlite) {
            return std::make_shared<SqliteLock>(host_->sqlite_path());
        }
        RedisProcess* redis = host_->redis();
        redis->pause();
        return std::shared_ptr<void>(redis, [](RedisProcess* r) { r->resume(); });
    }

    std::optional<RawClient::Answer> get(const std::string& path) const {
        RawClient client(server_->port());
        client.send("GET " + path + " HTTP/1.1\r\nHost: localhost\r\n\r\n");
        // Well before the store's own requests could give up.
        return client.read_answer(1500ms);
    }

    TempDir dir_;
    std::unique_ptr<WebFiles> files_;
    std::unique_ptr<BackendHost> host_;
    std::unique_ptr<TestServer> server_;
};

TEST_P(StalledStoreTest, PageIsServedAndStoreRequestsAnswer503InTime) {
    std::shared_ptr<void> stalled = stall();
    struct Timed {
        int status;
        Clock::duration took;
    };
    std::vector<std::future<Timed>> adds;
    for (int i = 0; i < 6; ++i) {
        adds.push_back(std::async(std::launch::async, [this, i] {
            const auto start = Clock::now();
            const auto result = server_->add("stalled" + std::to_string(i), 10 + i);
            return Timed{result ? result->status : 0, Clock::now() - start};
        }));
    }
    std::this_thread::sleep_for(200ms);  // every worker now waits on the store
    for (const std::string path : {"/", "/game.js", "/online-settings.json"}) {
        SCOPED_TRACE(path);
        const auto answer = get(path);
        ASSERT_TRUE(answer) << "waited for the store";
        EXPECT_EQ(answer->status, 200);
    }
    for (auto& add : adds) {
        const Timed timed = add.get();
        EXPECT_EQ(timed.status, 503);
        EXPECT_LT(timed.took, 4s);
    }
    const auto lines = server_->log_lines();
    EXPECT_NE(lines.back().find(" 503 "), std::string::npos) << lines.back();

    stalled.reset();
    const auto after = server_->add("after", 2);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->status, 200);
}

INSTANTIATE_TEST_SUITE_P(Backends, StalledStoreTest,
                         ::testing::Values(Backend::sqlite, Backend::redis),
                         [](const auto& info) { return backend_name(info.param); });

// The bytes the kernel holds for the server's end of a loopback connection (its send queue).
std::optional<long> send_queue_of(int server_port, int client_port) {
    std::ifstream table("/proc/net/tcp");
    std::string line;
    std::getline(table, line);  // the column names
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state, queues;
        fields >> slot >> local >> remote >> state >> queues;
        const int local_port = std::stoi(local.substr(local.find(':') + 1), nullptr, 16);
        const int remote_port = std::stoi(remote.substr(remote.find(':') + 1), nullptr, 16);
        if (local_port == server_port && remote_port == client_port) {
            return std::stol(queues.substr(0, queues.find(':')), nullptr, 16);
        }
    }
    return std::nullopt;
}

TEST(SlowReader, HoldsABoundedSendQueueAndIsResetWhenItsTimeRunsOut) {
    TempDir dir;
    write_file(dir.path() / "web" / "index.html", "<!doctype html>");
    write_file(dir.path() / "web" / "big.data", std::string(24 << 20, 'd'));
    WebFiles files(dir.path() / "web");
    BackendHost host(Backend::sqlite);
    TestServerOptions options;
    options.web_files = &files;
    options.limits.write_timeout = 1500ms;
    TestServer server(host, options);

    RawClient reader(server.port(), nullptr, 4096);  // takes the answer and never reads it
    ASSERT_TRUE(reader.send("GET /big.data HTTP/1.1\r\nHost: localhost\r\n\r\n"));
    std::this_thread::sleep_for(700ms);
    const auto queued = send_queue_of(server.port(), reader.local_port());
    ASSERT_TRUE(queued);
    // 256 KiB asked for; the kernel counts its own overhead twice over.
    EXPECT_LE(*queued, 512 * 1024);
    // Past the write time-out the server's end is gone, not left to drain what it holds.
    std::this_thread::sleep_for(1500ms);
    EXPECT_FALSE(send_queue_of(server.port(), reader.local_port()))
        << "the connection lingers in the kernel with its queue";
    EXPECT_TRUE(reader.closed_within(5s));
    EXPECT_TRUE(reader.was_reset());
}

}  // namespace
}  // namespace online::test
