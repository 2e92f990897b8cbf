// Latency of ordinary board downloads while many other connections are slow or idle: IDLE
// connections that send nothing, and SLOW ones that trickle a header line every 2 s (each one
// reconnects when the server cuts it off, so the count stays up), each from a loopback address
// of its own as many players would be. Prints p50, p99 and max.
// Usage: server_bench_slow PORT READ_CODE [IDLE] [SLOW] [SECONDS]
#include <sys/resource.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include "loopback_client.h"

using bench::Clock;
using bench::connect_to;
using bench::send_all;
using bench::timed_request;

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
    // 127.2.0.1 on for the idle ones, 127.3.0.1 on for the slow ones.
    const auto source = [](bool trickle, std::size_t i) {
        return std::string(trickle ? "127.3." : "127.2.") + std::to_string(i / 250) + "." +
               std::to_string(i % 250 + 1);
    };
    const auto keep_open = [&](std::vector<int>& fds, bool trickle, bool first) {
        for (std::size_t i = 0; i < fds.size(); ++i) {
            int& fd = fds[i];
            bool alive = fd >= 0;
            if (alive && bench::closed_by_server(fd)) alive = false;
            if (alive && trickle && !send_all(fd, "X-Slow: still-here\r\n")) alive = false;
            if (!alive) {
                if (fd >= 0) ::close(fd);
                if (!first) ++reconnects;
                fd = connect_to(port, source(trickle, i).c_str());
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
    const auto at = [&](double q) { return bench::quantile(took, q); };
    std::printf(
        "idle=%d slow=%d requests=%zu failed=%d p50=%.2fms p99=%.2fms max=%.2fms reconnects=%ld\n",
        idle_count, slow_count, took.size(), failed, at(0.5), at(0.99),
        took.empty() ? 0.0 : took.back(), reconnects.load());
    return failed == 0 ? 0 : 1;
}
