/*
 * Checks and loads the server's certificate and private key into one OpenSSL context. load tests
 * the files first, then sets the protocol limits and the passphrase callback, then reads the
 * certificate and after it the key. Each failure becomes a TlsSetupError whose reason is taken
 * from OpenSSL's error queue, which is why the queue is cleared before loading.
 */
#include "http/tls_context.h"

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <sys/stat.h>

#include <boost/asio/ssl/context.hpp>

#include <string>

namespace online {
namespace {

namespace ssl = boost::asio::ssl;

// OpenSSL's last failure, taken off its queue.
unsigned long last_openssl_error() {
    unsigned long last = 0;
    while (const unsigned long code = ERR_get_error()) last = code;
    return last;
}

// Its reason, e.g. "no start line".
std::string reason_of(unsigned long error) {
    // Both a zero code and a code OpenSSL has no text for give null here, and a std::string must
    // not be built from null.
    const char* reason = error ? ERR_reason_error_string(error) : nullptr;
    return reason ? reason : "not understood";
}

// `what` opens the error message. status follows symbolic links, so a link to a regular file is
// accepted and a directory is not.
void require_readable_file(const std::filesystem::path& path, const char* what) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) {
        throw TlsSetupError(std::string(what) + " " + path.string() + ": no such file");
    }
    if (!std::filesystem::is_regular_file(status)) {
        throw TlsSetupError(std::string(what) + " " + path.string() + ": not a file");
    }
}

// A private key anyone on the host can read is no longer private: refuse it, as ssh does.
void require_private_key_file(const std::filesystem::path& path) {
    struct stat info {};
    // Only the read bit for others is tested: mode 0644 is refused, 0640 is accepted.
    if (::stat(path.c_str(), &info) == 0 && (info.st_mode & S_IROTH) != 0) {
        throw TlsSetupError("TLS key " + path.string() +
                            ": the key is readable by every user of this computer; make it "
                            "private with 'chmod 600 " +
                            path.string() + "'");
    }
}

// Asked for an encrypted key's passphrase: give none, so loading fails instead of waiting for
// someone to type it.
int no_passphrase(char*, int, int, void*) {
    return 0;
}

}  // namespace

TlsContext::TlsContext() : context_(std::make_unique<ssl::context>(ssl::context::tls_server)) {}

// Defined here because the header only declares ssl::context, and unique_ptr needs the complete
// type to delete it.
TlsContext::~TlsContext() = default;

std::shared_ptr<TlsContext> TlsContext::load(const std::filesystem::path& certificate,
                                             const std::filesystem::path& key) {
    require_readable_file(certificate, "TLS certificate");
    require_readable_file(key, "TLS key");
    require_private_key_file(key);

    // The constructor is private, so make_shared could not call it.
    std::shared_ptr<TlsContext> tls(new TlsContext());
    SSL_CTX* native = tls->context_->native_handle();
    tls->context_->set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 |
                               ssl::context::no_sslv3 | ssl::context::no_tlsv1 |
                               ssl::context::no_tlsv1_1 | ssl::context::single_dh_use);
    SSL_CTX_set_min_proto_version(native, TLS1_2_VERSION);
    // No renegotiation: a client could otherwise make the server repeat its costliest work.
    SSL_CTX_set_options(native, SSL_OP_NO_RENEGOTIATION);
    // Must be set before the key is read; OpenSSL's default callback would prompt on the terminal.
    SSL_CTX_set_default_passwd_cb(native, no_passphrase);

    // The queue belongs to the thread and may hold errors of earlier calls, which would otherwise
    // be mixed with those reported below.
    ERR_clear_error();
    if (SSL_CTX_use_certificate_chain_file(native, certificate.c_str()) != 1) {
        throw TlsSetupError("TLS certificate " + certificate.string() +
                            ": not a PEM certificate (" + reason_of(last_openssl_error()) + ")");
    }
    // The certificate is already loaded, so OpenSSL compares the key with it here and can report a
    // mismatch at once. That case is kept apart from an unreadable key, to give it the message
    // below.
    const bool key_taken = SSL_CTX_use_PrivateKey_file(native, key.c_str(), SSL_FILETYPE_PEM) == 1;
    const unsigned long key_error = key_taken ? 0 : last_openssl_error();
    if (!key_taken && ERR_GET_REASON(key_error) != X509_R_KEY_VALUES_MISMATCH) {
        throw TlsSetupError("TLS key " + key.string() + ": not an unencrypted PEM private key (" +
                            reason_of(key_error) + ")");
    }
    // A key of another type than the certificate's can load without a mismatch error, so the pair
    // is checked once more.
    if (!key_taken || SSL_CTX_check_private_key(native) != 1) {
        throw TlsSetupError("TLS key " + key.string() +
                            ": the key does not belong to the certificate " + certificate.string());
    }
    // Leaves no stale error for later TLS calls on this thread to pick up.
    ERR_clear_error();
    return tls;
}

}  // namespace online
