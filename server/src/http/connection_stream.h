#pragma once

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>

#include <optional>

namespace online {

// A connection's byte stream: the TCP socket itself, or TLS over it once start_tls() is
// called. The HTTP reading and writing is the same for both; options, shutdown and resets
// always act on the socket, so every time-out and reset cuts a TLS connection as well.
class ConnectionStream {
public:
    using socket_type = boost::asio::ip::tcp::socket;
    using executor_type = socket_type::executor_type;

    explicit ConnectionStream(socket_type socket) : socket_(std::move(socket)) {}

    executor_type get_executor() { return socket_.get_executor(); }
    socket_type& socket() { return socket_; }

    void start_tls(boost::asio::ssl::context& context) { tls_.emplace(socket_, context); }
    bool tls() const { return tls_.has_value(); }

    template <typename Handler>
    void async_handshake(Handler&& handler) {
        tls_->async_handshake(boost::asio::ssl::stream_base::server,
                              std::forward<Handler>(handler));
    }

    template <typename Buffers, typename Token>
    auto async_read_some(const Buffers& buffers, Token&& token) {
        return boost::asio::async_initiate<Token, void(boost::system::error_code, std::size_t)>(
            [this](auto handler, const Buffers& to) {
                if (tls_) {
                    tls_->async_read_some(to, std::move(handler));
                } else {
                    socket_.async_read_some(to, std::move(handler));
                }
            },
            token, buffers);
    }

    template <typename Buffers, typename Token>
    auto async_write_some(const Buffers& buffers, Token&& token) {
        return boost::asio::async_initiate<Token, void(boost::system::error_code, std::size_t)>(
            [this](auto handler, const Buffers& from) {
                if (tls_) {
                    tls_->async_write_some(from, std::move(handler));
                } else {
                    socket_.async_write_some(from, std::move(handler));
                }
            },
            token, buffers);
    }

private:
    socket_type socket_;
    std::optional<boost::asio::ssl::stream<socket_type&>> tls_;
};

}  // namespace online
