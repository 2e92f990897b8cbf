#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>

namespace boost::asio::ssl {
class context;
}

namespace online {

// A certificate or key that cannot serve HTTPS. The message names the file and what is wrong
// with it, never what the key holds.
class TlsSetupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The server's HTTPS identity: its certificate chain and private key, checked and loaded once
// at start. TLS 1.2 is the oldest version spoken; ciphers and curves are OpenSSL's defaults.
class TlsContext {
public:
    // Throws TlsSetupError for a missing or unreadable file, a key others may read, a key that
    // is encrypted (it would ask for a passphrase on the terminal), a file that holds no
    // certificate or key, or a key that does not belong to the certificate.
    static std::shared_ptr<TlsContext> load(const std::filesystem::path& certificate,
                                            const std::filesystem::path& key);
    ~TlsContext();
    TlsContext(const TlsContext&) = delete;
    TlsContext& operator=(const TlsContext&) = delete;

    boost::asio::ssl::context& context() { return *context_; }

private:
    TlsContext();
    std::unique_ptr<boost::asio::ssl::context> context_;
};

}  // namespace online
