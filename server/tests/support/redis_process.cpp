/*
 * Runs a redis-server as a child process for tests. The constructor looks the program up, starts
 * it on a free loopback port and returns only once it answers PING, so a constructed object has a
 * server ready for commands. Pausing and resuming act on that same child by signal.
 */
#include "support/redis_process.h"

#include <hiredis/hiredis.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <thread>

namespace online::test {
namespace {

bool answers_ping(int port) {
    // 200000 microseconds: a connection attempt is given up after 0.2 s.
    const timeval timeout = {0, 200000};
    redisContext* context = redisConnectWithTimeout("127.0.0.1", port, timeout);
    bool ok = false;
    if (context && !context->err) {
        auto* reply = static_cast<redisReply*>(redisCommand(context, "PING"));
        // PING is answered with a status reply. An error reply, such as from a server still
        // loading, does not count as ready.
        ok = reply && reply->type == REDIS_REPLY_STATUS;
        if (reply) freeReplyObject(reply);
    }
    redisFree(context);
    return ok;
}

}  // namespace

std::optional<std::string> RedisProcess::find_program() {
    const char* path = std::getenv("PATH");
    std::string search = path ? path : "/usr/bin:/bin";
    search += ":/usr/sbin:/usr/bin";
    std::size_t start = 0;
    // An empty piece of the path would make the candidate relative to the current folder; the
    // parent_path() test below skips it.
    while (start <= search.size()) {
        std::size_t end = search.find(':', start);
        if (end == std::string::npos) end = search.size();
        const std::filesystem::path candidate =
            std::filesystem::path(search.substr(start, end - start)) / "redis-server";
        if (!candidate.parent_path().empty() && access(candidate.c_str(), X_OK) == 0) {
            return candidate.string();
        }
        start = end + 1;
    }
    return std::nullopt;
}

RedisProcess::RedisProcess() {
    const std::optional<std::string> program = find_program();
    if (!program) throw std::runtime_error("redis-server is not installed");
    for (int attempt = 0; attempt < 3; ++attempt) {
        port_ = free_loopback_port();
        process_ = std::make_unique<ChildProcess>(std::vector<std::string>{
            *program, "--port", std::to_string(port_), "--bind", "127.0.0.1", "--save", "",
            "--appendonly", "no", "--dir", dir_.path().string(), "--daemonize", "no"});
        // 250 waits of 20 ms give each attempt at least 5 s before the next one picks another
        // port.
        for (int wait = 0; wait < 250; ++wait) {
            if (answers_ping(port_)) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        process_.reset();  // the port was taken meanwhile, or the start failed: try again
    }
    throw std::runtime_error("redis-server did not start");
}

// Members go in reverse order, so the child process is destroyed before the folder it was given.
RedisProcess::~RedisProcess() = default;

// The kernel keeps a stopped process's sockets open, so clients can still connect but get no
// answer.
void RedisProcess::pause() {
    ::kill(process_->pid(), SIGSTOP);
}

void RedisProcess::resume() {
    ::kill(process_->pid(), SIGCONT);
}

}  // namespace online::test
