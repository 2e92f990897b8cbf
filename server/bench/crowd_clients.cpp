// Latency of ordinary requests from one client while others try to wear the server down:
//   idle: COUNT connections from 127.0.0.1 that send nothing (each reopened when the server
//         closes it), against board downloads from 127.0.0.2;
//   slow: COUNT readers, each from an address of its own in 127.1.0.0/16, that ask for PATH and
//         read one byte a second (reopened when cut off), against a download of SMALL_PATH
//         from 127.0.0.2. Their receive buffers are kept small, as a remote client's would not
//         be on this host, so what the host holds for them is the server's send queues.
// Prints p50, p99 and max of the timed requests.
// Usage: server_bench_crowd PORT idle COUNT SECONDS READ_CODE
//        server_bench_crowd PORT slow COUNT SECONDS PATH SMALL_PATH
#include <sys/resource.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "loopback_client.h"

namespace {

using namespace std::chrono_literals;

std::string reader_address(int i) {
    return "127.1." + std::to_string(i / 250) + "." + std::to_string(i % 250 + 1);
}

}  // namespace

int main(int argc, char** argv) {
    const bool idle = argc >= 6 && std::strcmp(argv[2], "idle") == 0;
    const bool slow = argc >= 7 && std::strcmp(argv[2], "slow") == 0;
    if (!idle && !slow) {
        std::fprintf(stderr,
                     "usage: %s PORT idle COUNT SECONDS READ_CODE\n"
                     "       %s PORT slow COUNT SECONDS PATH SMALL_PATH\n",
                     argv[0], argv[0]);
        return 2;
    }
    const int port = std::atoi(argv[1]);
    const int count = std::atoi(argv[3]);
    const int seconds = std::atoi(argv[4]);

    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);

    const std::string close_header = "Host: localhost\r\nConnection: close\r\n\r\n";
    const std::string timed =
        idle ? "GET /lb/" + std::string(argv[5]) + "/pipe/ HTTP/1.1\r\n" + close_header
             : "GET " + std::string(argv[6]) + " HTTP/1.1\r\n" + close_header;
    const std::string slow_request =
        slow ? "GET " + std::string(argv[5]) + " HTTP/1.1\r\nHost: localhost\r\n\r\n" : "";
    std::vector<std::string> sources;
    for (int i = 0; i < count; ++i) sources.push_back(idle ? "127.0.0.1" : reader_address(i));

    std::vector<int> crowd(static_cast<std::size_t>(count), -1);
    std::atomic<long> reopened{0};
    const auto keep_open = [&](bool first) {
        for (std::size_t i = 0; i < crowd.size(); ++i) {
            int& fd = crowd[i];
            if (fd >= 0 && slow) {
                char byte;
                if (::recv(fd, &byte, 1, MSG_DONTWAIT) == 0) {
                    ::close(fd);
                    fd = -1;
                }
            }
            if (fd >= 0 && bench::closed_by_server(fd)) {
                ::close(fd);
                fd = -1;
            }
            if (fd < 0) {
                if (!first) ++reopened;
                fd = bench::connect_to(port, sources[i].c_str(), slow ? 4096 : 0);
                if (fd >= 0 && slow) bench::send_all(fd, slow_request);
            }
        }
    };
    keep_open(true);

    std::atomic<bool> done{false};
    std::thread holder([&] {
        while (!done) {
            for (int i = 0; i < 10 && !done; ++i) std::this_thread::sleep_for(100ms);
            keep_open(false);  // about once a second: the readers' one byte a second
        }
    });

    std::vector<double> took;
    int failed = 0;
    const auto end = bench::Clock::now() + std::chrono::seconds(seconds);
    while (bench::Clock::now() < end) {
        const double ms = bench::timed_request(port, timed, "127.0.0.2");
        if (ms < 0) {
            ++failed;
        } else {
            took.push_back(ms);
        }
        std::this_thread::sleep_for(20ms);
    }
    done = true;
    holder.join();
    int open = 0;
    for (int fd : crowd) {
        if (fd >= 0 && !bench::closed_by_server(fd)) ++open;
        if (fd >= 0) ::close(fd);
    }

    std::sort(took.begin(), took.end());
    std::printf(
        "%s=%d requests=%zu failed=%d p50=%.2fms p99=%.2fms max=%.2fms reopened=%ld "
        "open_at_end=%d\n",
        idle ? "idle" : "slow", count, took.size(), failed, bench::quantile(took, 0.5),
        bench::quantile(took, 0.99), took.empty() ? 0.0 : took.back(), reopened.load(), open);
    return failed == 0 ? 0 : 1;
}
