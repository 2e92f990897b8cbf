/*
 * Speaks HTTP/1.1 over a plain IPv4 loopback socket, so tests control the bytes sent and can see
 * how a connection ends. Input passes through fill into pending_, from which read_answer cuts one
 * answer and leaves later bytes for the next call. A failed connection leaves fd_ at -1, which
 * makes sending and reading fail, while ended_ and reset_ record how the stream finished.
 */
#include "support/raw_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace online::test {

RawClient::RawClient(int port, const char* source, int receive_buffer) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) return;
    // Set before connecting, because TCP settles its window scaling during the handshake.
    if (receive_buffer > 0) {
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receive_buffer, sizeof receive_buffer);
    }
    // The port stays 0 here, so the kernel picks a free one on the given source address.
    if (source) {
        sockaddr_in from{};
        from.sin_family = AF_INET;
        ::inet_pton(AF_INET, source, &from.sin_addr);
        if (::bind(fd_, reinterpret_cast<const sockaddr*>(&from), sizeof from) != 0) {
            ::close(fd_);
            fd_ = -1;
            return;
        }
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

RawClient::~RawClient() {
    if (fd_ >= 0) ::close(fd_);
}

RawClient::RawClient(RawClient&& other) noexcept
    : fd_(other.fd_),
      pending_(std::move(other.pending_)),
      ended_(other.ended_),
      reset_(other.reset_) {
    // Leaves the socket with one owner, so the moved-from destructor does not close it.
    other.fd_ = -1;
}

std::optional<RawClient::Answer> RawClient::exchange(std::string_view method,
                                                     std::string_view target,
                                                     std::string_view body) {
    std::string request =
        std::string(method) + " " + std::string(target) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    if (!body.empty()) {
        request +=
            "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
            "\r\n";
    }
    request += "\r\n";
    request += body;
    if (!send(request)) return std::nullopt;
    return read_answer();
}

bool RawClient::send(std::string_view bytes) {
    while (!bytes.empty()) {
        // The kernel may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a write
        // to a closed connection into an error instead of a SIGPIPE that would end the test
        // program.
        const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

void RawClient::half_close() {
    ::shutdown(fd_, SHUT_WR);
}

bool RawClient::answer_waiting() const {
    // A zero timeout makes this a peek without waiting. A closed connection also counts as
    // readable.
    pollfd waiting{fd_, POLLIN, 0};
    return !pending_.empty() || ::poll(&waiting, 1, 0) > 0;
}

// Does at most one read. False can mean that time ran out or that the stream ended; ended_ tells
// the two apart.
bool RawClient::fill(std::chrono::milliseconds limit) {
    if (ended_ || fd_ < 0) return false;
    pollfd waiting{fd_, POLLIN, 0};
    const int ready = ::poll(&waiting, 1, static_cast<int>(limit.count()));
    if (ready <= 0) return false;
    char chunk[16384];
    const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
    if (n <= 0) {
        ended_ = true;
        // An orderly close gives n == 0, so it is not counted as a reset.
        reset_ = n < 0 && errno == ECONNRESET;
        return false;
    }
    pending_.append(chunk, static_cast<std::size_t>(n));
    return true;
}

std::optional<RawClient::Answer> RawClient::read_answer(std::chrono::milliseconds limit) {
    // One deadline covers head and body together, so an answer that trickles in cannot extend the
    // wait.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    const auto left = [&] {
        // Clamped at zero because poll takes a negative timeout as waiting forever.
        return std::max(std::chrono::milliseconds(0),
                        std::chrono::duration_cast<std::chrono::milliseconds>(
                            deadline - std::chrono::steady_clock::now()));
    };
    std::size_t head_end;
    while ((head_end = pending_.find("\r\n\r\n")) == std::string::npos) {
        // Nothing has been removed from pending_ yet, so a later call can carry on with a partly
        // received answer.
        if (!fill(left())) return std::nullopt;
    }
    Answer answer;
    answer.head = pending_.substr(0, head_end + 4);
    if (answer.head.size() < 12) return std::nullopt;
    // "HTTP/1.1 " takes 9 characters, so the three status digits sit at 9 to 11 and the head needs
    // at least 12.
    answer.status = std::atoi(answer.head.c_str() + 9);
    std::size_t length = 0;
    std::string lower;
    for (const char c : answer.head) lower.push_back(static_cast<char>(std::tolower(c)));
    // The leading line break keeps the tail of a longer header name from matching. The search text
    // is 17 characters long, so the number is parsed from at + 17. Without the header the body is
    // taken as empty.
    if (const std::size_t at = lower.find("\r\ncontent-length:"); at != std::string::npos) {
        length = static_cast<std::size_t>(std::atoll(lower.c_str() + at + 17));
    }
    // A 100 answer is interim and has no body; the final answer is left for the next call.
    const bool head_only = answer.status == 100;
    while (!head_only && pending_.size() < head_end + 4 + length) {
        if (!fill(left())) return std::nullopt;
    }
    answer.body = pending_.substr(head_end + 4, head_only ? 0 : length);
    pending_.erase(0, head_end + 4 + answer.body.size());
    return answer;
}

int RawClient::local_port() const {
    sockaddr_in address{};
    socklen_t size = sizeof address;
    if (::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) != 0) return 0;
    return ntohs(address.sin_port);
}

bool RawClient::closed_within(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!ended_) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        if (!fill(left) && !ended_) {
            if (std::chrono::steady_clock::now() >= deadline) return false;
        }
        // The end of the stream shows only after the bytes ahead of it are read, so they are
        // drained and dropped.
        pending_.clear();
    }
    return true;
}

}  // namespace online::test
