#pragma once
// Plain-socket clients for the load benchmarks: connections from any loopback address (each
// one a client of its own to the server), timed requests, and their percentiles.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

// A connection to PORT on 127.0.0.1 from `source` (127.0.0.1 when empty), with a receive
// buffer of `receive_buffer` bytes when above 0; -1 when it fails.
inline int connect_to(int port, const char* source = nullptr, int receive_buffer = 0) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (receive_buffer > 0) {
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receive_buffer, sizeof receive_buffer);
    }
    if (source) {
        sockaddr_in from{};
        from.sin_family = AF_INET;
        ::inet_pton(AF_INET, source, &from.sin_addr);
        if (::bind(fd, reinterpret_cast<const sockaddr*>(&from), sizeof from) != 0) {
            ::close(fd);
            return -1;
        }
    }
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

inline bool send_all(int fd, const std::string& bytes) {
    return ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
           static_cast<ssize_t>(bytes.size());
}

// Whether the server has closed or reset `fd` (checked without waiting).
inline bool closed_by_server(int fd) {
    pollfd probe{fd, POLLIN, 0};
    char byte;
    return ::poll(&probe, 1, 0) > 0 && ::recv(fd, &byte, 1, MSG_DONTWAIT | MSG_PEEK) <= 0;
}

// One request (asking for Connection: close) on a new connection from `source`; the time
// until the whole answer is in, or a negative value when it failed or took over 60 s.
inline double timed_request(int port, const std::string& request, const char* source = nullptr) {
    const auto start = Clock::now();
    const int fd = connect_to(port, source);
    if (fd < 0) return -1;
    if (!send_all(fd, request)) {
        ::close(fd);
        return -1;
    }
    std::string answer;
    char chunk[65536];
    while (true) {  // the answer ends at the end of the stream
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

// The q-quantile (0.5, 0.99) of sorted times; 0 for none.
inline double quantile(const std::vector<double>& sorted, double q) {
    if (sorted.empty()) return 0.0;
    return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(q * sorted.size()))];
}

}  // namespace bench
