#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace online::test {

// A plain TCP connection to the test server, for sending bytes no HTTP client would: slow,
// malformed, oversized or half-closed requests.
class RawClient {
public:
    // From `source` (another loopback address such as "127.0.0.2" is another client to the
    // server); a `receive_buffer` of some bytes makes a reader whose kernel takes little.
    explicit RawClient(int port, const char* source = nullptr, int receive_buffer = 0);
    ~RawClient();
    RawClient(RawClient&& other) noexcept;
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;
    RawClient& operator=(RawClient&&) = delete;

    bool connected() const { return fd_ >= 0; }
    // False once the server has stopped taking bytes (it closed or reset the connection).
    bool send(std::string_view bytes);
    // No more bytes from this side; the other direction stays open.
    void half_close();
    // Whether the server has sent something (or closed) that is not read yet.
    bool answer_waiting() const;

    // One whole answer: the status line, headers and a Content-Length body. Nothing when the
    // connection ends first or `limit` passes.
    struct Answer {
        int status = 0;
        std::string head;
        std::string body;
    };
    std::optional<Answer> read_answer(std::chrono::milliseconds limit = std::chrono::seconds(10));
    // Sends one request on this kept-alive connection and reads its answer.
    std::optional<Answer> exchange(std::string_view method, std::string_view target,
                                   std::string_view body = {});
    // True when the server closes the connection (end of stream or reset) within `limit`,
    // dropping whatever else arrives meanwhile.
    bool closed_within(std::chrono::milliseconds limit);
    // Whether the connection has ended by a reset (rather than an orderly end of stream).
    bool was_reset() const { return reset_; }
    // The port this side of the connection has, to find it among the host's sockets.
    int local_port() const;

private:
    // Bytes that arrive within `limit` (fewer at end of stream); false on end or error.
    bool fill(std::chrono::milliseconds limit);

    int fd_ = -1;
    std::string pending_;
    bool ended_ = false;
    bool reset_ = false;
};

}  // namespace online::test
