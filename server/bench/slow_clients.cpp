// Latency of ordinary board downloads while many other connections are slow or idle: IDLE
// connections that send nothing, and SLOW ones that trickle a header line every 2 s (each one
// reconnects when the server cuts it off, so the count stays up). Prints p50, p99 and max.
// Usage: server_bench_slow PORT READ_CODE [IDLE] [SLOW] [SECONDS]
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

int connect_to(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool send_all(int fd, const std::string& bytes) {
    return ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
           static_cast<ssize_t>(bytes.size());
}

// One request on a new connection; the time until the whole answer is in, or a negative
// value when it failed or took longer than 60 s.
double timed_request(int port, const std::string& request) {
    const auto start = Clock::now();
    const int fd = connect_to(port);
    if (fd < 0) return -1;
    if (!send_all(fd, request)) {
        ::close(fd);
        return -1;
    }
    std::string answer;
    char chunk[65536];
    while (true) {  // the request asks for Connection: close, so the answer ends at EOF
        pollfd waiting{fd, POLLIN, 0};
        if (::poll(&waiting, 1, 60000) <= 0) break;
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0) break;
        answer.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (answer.rfind("HTTP/1.1 200", 0) != 0) return -1;
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s PORT READ_CODE [IDLE] [SLOW] [SECONDS]\n", argv[0]);
        return 2;
    }
    const int port = std::atoi(argv[1]);
    const std::string read_code = argv[2];
    const int idle_count = argc > 3 ? std::atoi(argv[3]) : 500;
    const int slow_count = argc > 4 ? std::atoi(argv[4]) : 500;
    const int seconds = argc > 5 ? std::atoi(argv[5]) : 20;

    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);

    const std::string slow_start = "GET /lb/" + read_code + "/pipe/ HTTP/1.1\r\nHost: x\r\n";
    std::vector<int> idle(static_cast<std::size_t>(idle_count), -1);
    std::vector<int> slow(static_cast<std::size_t>(slow_count), -1);
    std::atomic<long> reconnects{0};
    const auto keep_open = [&](std::vector<int>& fds, bool trickle, bool first) {
        for (int& fd : fds) {
            bool alive = fd >= 0;
            if (alive) {  // closed by the server: read end of stream or an error
                pollfd probe{fd, POLLIN, 0};
                char byte;
                if (::poll(&probe, 1, 0) > 0 && ::recv(fd, &byte, 1, MSG_DONTWAIT) <= 0)
                    alive = false;
            }
            if (alive && trickle && !send_all(fd, "X-Slow: still-here\r\n")) alive = false;
            if (!alive) {
                if (fd >= 0) ::close(fd);
                if (!first) ++reconnects;
                fd = connect_to(port);
                if (fd >= 0 && trickle) send_all(fd, slow_start);
            }
        }
    };
    keep_open(idle, false, true);
    keep_open(slow, true, true);

    std::atomic<bool> done{false};
    std::thread holder([&] {
        while (!done) {
            for (int i = 0; i < 20 && !done; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            keep_open(idle, false, false);
            keep_open(slow, true, false);
        }
    });

    const std::string request =
        "GET /lb/" + read_code + "/pipe/ HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
    std::vector<double> took;
    int failed = 0;
    const auto end = Clock::now() + std::chrono::seconds(seconds);
    while (Clock::now() < end) {
        const double ms = timed_request(port, request);
        if (ms < 0) {
            ++failed;
        } else {
            took.push_back(ms);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    done = true;
    holder.join();
    for (int fd : idle)
        if (fd >= 0) ::close(fd);
    for (int fd : slow)
        if (fd >= 0) ::close(fd);

    std::sort(took.begin(), took.end());
    const auto at = [&](double q) {
        return took.empty()
                   ? 0.0
                   : took[std::min(took.size() - 1, static_cast<std::size_t>(q * took.size()))];
    };
    std::printf(
        "idle=%d slow=%d requests=%zu failed=%d p50=%.2fms p99=%.2fms max=%.2fms reconnects=%ld\n",
        idle_count, slow_count, took.size(), failed, at(0.5), at(0.99),
        took.empty() ? 0.0 : took.back(), reconnects.load());
    return failed == 0 ? 0 : 1;
}
