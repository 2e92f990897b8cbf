// HTTPS on the server's own address: the board and the game's files over real TLS, the
// connection rules holding for TLS connections too, and certificates or keys that cannot serve.
#include "http/tls_context.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>
#include <memory>
#include <thread>

#include "support/child_process.h"
#include "support/raw_client.h"
#include "support/temp_dir.h"
#include "support/test_certificate.h"
#include "support/test_server.h"
#include "web/web_files.h"

namespace online::test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

void write_file(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    // The temporary stream is closed at the end of the statement, so the bytes are on disk when
    // the function returns.
    std::ofstream(file, std::ios::binary) << bytes;
}

std::string read_file(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A TLS connection written by hand, for what an HTTPS client library would never do: stop in
// the middle of a request.
class TlsRawClient {
public:
    // Connects and shakes hands at once. A failure on the way does not throw but leaves connected_
    // false, so a test must check connected() before it sends or reads.
    TlsRawClient(int port, const fs::path& trusted) : context_(SSL_CTX_new(TLS_client_method())) {
        // The test's certificate is self-signed and so serves as its own authority: trusting that
        // one file is enough, and no other is trusted.
        SSL_CTX_load_verify_locations(context_, trusted.c_str(), nullptr);
        SSL_CTX_set_verify(context_, SSL_VERIFY_PEER, nullptr);
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // ssl_ is still null on this way out, which the destructor allows for.
        if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return;
        // Limits each wait on the socket to 10 s, in the handshake as well as in later reads, so a
        // silent server cannot hang the test.
        timeval wait{10, 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        ssl_ = SSL_new(context_);
        SSL_set_fd(ssl_, fd_);
        // The name is checked during the handshake, so it has to be set before SSL_connect; a
        // certificate that does not name the address makes the handshake fail.
        SSL_set1_host(ssl_, "127.0.0.1");
        connected_ = SSL_connect(ssl_) == 1;
    }
    // SSL_set_fd leaves the descriptor to the caller, so it is closed here separately. No TLS
    // closing message is sent, as SSL_shutdown is not called.
    ~TlsRawClient() {
        if (ssl_) SSL_free(ssl_);
        if (fd_ >= 0) ::close(fd_);
        SSL_CTX_free(context_);
    }
    TlsRawClient(const TlsRawClient&) = delete;
    TlsRawClient& operator=(const TlsRawClient&) = delete;

    bool connected() const { return connected_; }
    bool send(std::string_view bytes) {
        // By default SSL_write reports success only once all the bytes are written, so a positive
        // result means the whole text.
        return SSL_write(ssl_, bytes.data(), static_cast<int>(bytes.size())) > 0;
    }
    // What arrives until the server ends the connection (or 10 s pass).
    std::string read_to_end() {
        // An orderly end, a reset and the 10 s time-out all end the loop alike. A caller who needs
        // to know that the server ended the connection has to measure the time as well.
        std::string all;
        char chunk[4096];
        int n = 0;
        while ((n = SSL_read(ssl_, chunk, sizeof chunk)) > 0) all.append(chunk, n);
        return all;
    }

private:
    SSL_CTX* context_;
    SSL* ssl_ = nullptr;
    int fd_ = -1;
    bool connected_ = false;
};

// Gives each test an HTTPS server over a small web folder and a SQLite board. SetUp() makes the
// files and the certificate once, and start() can then be called again within a test to replace
// the server by one with other connection limits.
class TlsServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Certificate and web files come before start(), which loads the one and hands the server
        // a pointer to the other.
        certificate_ = make_test_certificate(dir_.path());
        write_file(dir_.path() / "web" / "index.html",
                   "<!doctype html><title>Space Shooter</title>");
        write_file(dir_.path() / "web" / "sw.js", "self.addEventListener('install', () => {});");
        files_ = std::make_unique<WebFiles>(dir_.path() / "web");
        start({});
    }

    void start(ConnectionLimits limits) {
        // The old server is stopped before a new one opens the same board. The entries stay, but
        // the new TestServer makes new codes, so a test must ask server_->codes() again.
        server_.reset();
        TestServerOptions options;
        options.limits = limits;
        options.web_files = files_.get();
        options.public_names = {"phone.test"};
        options.tls = TlsContext::load(certificate_.certificate, certificate_.key);
        server_ = std::make_unique<TestServer>(host_, options);
    }

    // Trusts the test's certificate only, and checks it names the address.
    std::unique_ptr<httplib::SSLClient> client() const {
        auto client = std::make_unique<httplib::SSLClient>("127.0.0.1", server_->port());
        client->set_ca_cert_path(certificate_.certificate.c_str());
        client->enable_server_certificate_verification(true);
        client->set_url_encode(false);
        client->set_connection_timeout(5s);
        client->set_read_timeout(10s);
        return client;
    }

    // The order matters on the way out: server_ is declared last and destroyed first, while the
    // host it refers to, the web files it points to and the folder beneath them still exist.
    TempDir dir_;
    TestCertificate certificate_;
    std::unique_ptr<WebFiles> files_;
    BackendHost host_{Backend::sqlite};
    std::unique_ptr<TestServer> server_;
};

TEST_F(TlsServerTest, ServesTheBoardAndTheGameOverHttps) {
    const auto client_ = client();
    httplib::SSLClient& https = *client_;
    // Keeps one connection for all the requests below, so they also show that a TLS connection
    // survives more than one answer.
    https.set_keep_alive(true);
    const BoardCodes& codes = server_->codes();
    const auto add = https.Get("/lb/" + codes.write_code + "/add/ann/42");
    ASSERT_TRUE(add) << httplib::to_string(add.error());
    EXPECT_EQ(add->status, 200);
    EXPECT_EQ(add->body, "OK\n");
    // The same connection goes on serving: the board, the page, a file.
    const auto pipe = https.Get("/lb/" + codes.read_code + "/pipe/");
    // A failed request holds no response, so the result is asserted before anything is read
    // through it.
    ASSERT_TRUE(pipe);
    const auto lines = parse_pipe(pipe->body);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].name, "ann");
    EXPECT_EQ(lines[0].score, 42);
    const auto page = https.Get("/");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_NE(page->body.find("Space Shooter"), std::string::npos);
    const auto worker = https.Get("/sw.js");
    ASSERT_TRUE(worker);
    EXPECT_EQ(worker->status, 200);
    EXPECT_NE(worker->body.find("install"), std::string::npos);

    // The Host check holds over HTTPS: the phone's name is served, an unknown one is not.
    EXPECT_EQ(https.Get("/", {{"Host", "phone.test"}})->status, 200);
    // 421 is Misdirected Request. phone.test passes above because start() lists it in
    // public_names; this name is on no list.
    EXPECT_EQ(https.Get("/", {{"Host", "elsewhere.example"}})->status, 421);
}

// Speaks plain HTTP to the TLS port twice: by hand, to see the exact answer and the close, and
// then through a client library, to see that it gets a usable response and no time-out.
TEST_F(TlsServerTest, PlainHttpToTheHttpsPortIsToldSoAndClosed) {
    RawClient plain(server_->port());
    ASSERT_TRUE(plain.connected());
    ASSERT_TRUE(plain.send("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
    const auto answer = plain.read_answer(5s);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 400);
    EXPECT_NE(answer->body.find("HTTPS"), std::string::npos) << answer->body;
    EXPECT_NE(answer->head.find("Connection: close"), std::string::npos);
    EXPECT_TRUE(plain.closed_within(5s));

    const auto log = server_->log_lines();
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log.back().find(" 400 "), std::string::npos) << log.back();

    // An HTTP client library sees the failure at once, never a hang.
    httplib::Client http("127.0.0.1", server_->port());
    http.set_read_timeout(5s);
    const auto started = std::chrono::steady_clock::now();
    const auto refused = http.Get("/");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 400);
    // The bound lies below the 5 s read time-out, so a client that had merely waited that out
    // would not pass.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 4s);
}

TEST_F(TlsServerTest, StalledHandshakesAndRequestsAreCutByTheTimeOuts) {
    // Replaces the server from SetUp() by one with limits short enough to wait for. The two
    // differ, 300 ms idle and 400 ms for a request, and each block below runs into one of them.
    start({.idle_timeout = 300ms, .request_timeout = 400ms});
    {
        SCOPED_TRACE("nothing sent: the idle time-out");
        RawClient silent(server_->port());
        ASSERT_TRUE(silent.connected());
        EXPECT_TRUE(silent.closed_within(3s));
    }
    {
        SCOPED_TRACE("a handshake begun and never finished: the request time-out");
        RawClient stalled(server_->port());
        // The length is passed because the fifth byte is zero: a string built from the literal
        // alone would end after 4 bytes.
        ASSERT_TRUE(stalled.send(std::string("\x16\x03\x01\x02\x00\x01", 6)));
        const auto started = std::chrono::steady_clock::now();
        EXPECT_TRUE(stalled.closed_within(3s));
        EXPECT_TRUE(stalled.was_reset());
        // The clock starts only after the bytes are sent, when the server's 400 ms may already be
        // running, so the lower bound leaves 100 ms of slack.
        EXPECT_GE(std::chrono::steady_clock::now() - started, 300ms);
    }
    {
        SCOPED_TRACE("half a request over TLS: reset, as over plain HTTP");
        TlsRawClient half(server_->port(), certificate_.certificate);
        ASSERT_TRUE(half.connected());
        // The blank line that ends the headers is missing, so the server has to go on waiting for
        // the rest.
        ASSERT_TRUE(half.send("GET /lb/ HTTP/1.1\r\nHost: 127.0.0.1\r\n"));
        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(half.read_to_end(), "");
        // An empty read alone would also fit the client's own 10 s time-out; ending within 3 s
        // shows that the server cut the connection.
        EXPECT_LT(std::chrono::steady_clock::now() - started, 3s);
        // The connection closes as its time runs out; the log line follows right after.
        auto log = server_->log_lines();
        // Up to 200 rounds of 10 ms, so about 2 s for the line to appear.
        for (int i = 0; i < 200 && log.empty(); ++i) {
            std::this_thread::sleep_for(10ms);
            log = server_->log_lines();
        }
        ASSERT_FALSE(log.empty());
        EXPECT_NE(log.back().find(" 408 "), std::string::npos) << log.back();
    }
    // The server is still serving.
    const auto pipe = client()->Get("/lb/" + server_->codes().read_code + "/pipe/");
    ASSERT_TRUE(pipe);
    EXPECT_EQ(pipe->status, 200);
}

TEST_F(TlsServerTest, OldProtocolVersionsAreRefused) {
    SSL_CTX* old = SSL_CTX_new(TLS_client_method());
    // At its usual security level a recent OpenSSL client refuses these versions itself, and the
    // test would pass whatever the server did. Level 0 lets the client really offer them.
    SSL_CTX_set_security_level(old, 0);
    SSL_CTX_set_min_proto_version(old, TLS1_VERSION);
    SSL_CTX_set_max_proto_version(old, TLS1_1_VERSION);
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(server_->port()));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    SSL* ssl = SSL_new(old);
    SSL_set_fd(ssl, fd);
    // This context asks for no certificate check, so an untrusted certificate cannot be what makes
    // the handshake fail.
    EXPECT_NE(SSL_connect(ssl), 1);
    SSL_free(ssl);
    ::close(fd);
    SSL_CTX_free(old);
}

// What is wrong with the files, as the operator is told it; the key's content never shows.
TEST(TlsSetup, RefusesFilesThatCannotServe) {
    TempDir dir;
    const TestCertificate good = make_test_certificate(dir.path());
    const fs::path other_key = make_test_key(dir.path() / "other.key");
    const fs::path locked_key = make_test_key(dir.path() / "locked.key", "a passphrase");
    // A copy of the good key in which only the mode is wrong, so a refusal must come from the
    // permissions and not the content.
    const fs::path open_key = dir.path() / "open.key";
    fs::copy_file(good.key, open_key);
    fs::permissions(open_key, fs::perms::others_read, fs::perm_options::add);
    const fs::path garbage = dir.path() / "garbage.pem";
    write_file(garbage, "not a certificate\n");
    // This file also stands in for a key below. Without read access for others it gets past the
    // permission check and is refused for its content.
    fs::permissions(garbage, fs::perms::others_read, fs::perm_options::remove);

    struct Case {
        const char* what;
        fs::path certificate;
        fs::path key;
        const char* says;
    };
    // Each case spoils one file and pairs it with a good one, so the expected words can only be
    // about the spoiled file.
    const std::vector<Case> cases = {
        {"no certificate file", dir.path() / "missing.crt", good.key, "no such file"},
        {"no key file", good.certificate, dir.path() / "missing.key", "no such file"},
        {"a folder for the key", good.certificate, dir.path(), "not a file"},
        {"a key every user can read", good.certificate, open_key, "chmod 600"},
        {"not a certificate", garbage, good.key, "not a PEM certificate"},
        {"not a key", good.certificate, garbage, "not an unencrypted PEM private key"},
        {"the key of another certificate", good.certificate, other_key, "does not belong"},
        {"an encrypted key", good.certificate, locked_key, "not an unencrypted PEM private key"},
    };
    const std::string key_text = read_file(good.key);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            TlsContext::load(c.certificate, c.key);
            // Reached only when load() did not throw. Without it, a bad pair that was accepted
            // would pass unnoticed.
            ADD_FAILURE() << "loaded";
        } catch (const TlsSetupError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(c.says), std::string::npos) << message;
            EXPECT_EQ(message.find("PRIVATE KEY"), std::string::npos) << message;
            // The PEM header line with its newline takes 28 characters, so position 30 lies in the
            // Base64 text: 20 characters of the key itself must not turn up in the message.
            EXPECT_EQ(message.find(key_text.substr(30, 20)), std::string::npos) << message;
        }
    }
    // The unspoiled pair loads, which shows that the refusals above came from what was changed.
    EXPECT_NO_THROW(TlsContext::load(good.certificate, good.key));
}

// Checks the same rules from outside, through the server program's exit code, error output and
// first lines, once with a key that does not fit and once with a good pair.
TEST(TlsSetup, TheProgramRefusesBadFilesWithExitCode2AndServesGoodOnes) {
    TempDir dir;
    const TestCertificate good = make_test_certificate(dir.path());
    const fs::path other_key = make_test_key(dir.path() / "other.key");
    // Programs that follow the XDG convention keep user data under this folder, so it points into
    // the test's temp folder and not at the user's own.
    const std::map<std::string, std::string> env = {{"XDG_DATA_HOME", dir.path().string()}};
    const std::string program = SERVER_EXECUTABLE;

    std::string err;
    EXPECT_EQ(run_program({program, "--listen", "127.0.0.1:0", "--tls-cert",
                           good.certificate.string(), "--tls-key", other_key.string()},
                          nullptr, &err, env),
              2);
    EXPECT_NE(err.find("does not belong"), std::string::npos) << err;
    // The reason is printed, but no PEM text: a PEM block opens with BEGIN.
    EXPECT_EQ(err.find("BEGIN"), std::string::npos) << err;

    ChildProcess server({program, "--listen", "127.0.0.1:0", "--tls-cert",
                         good.certificate.string(), "--tls-key", good.key.string()},
                        env);
    const auto line = server.wait_for_line("serving the board at", 10s);
    ASSERT_TRUE(line) << server.errors();
    // Port 0 was asked for, so the number is not known beforehand and only the text up to it is
    // compared.
    EXPECT_NE(line->find("https://127.0.0.1:"), std::string::npos) << *line;
    EXPECT_EQ(server.finish(true), 0);
}

}  // namespace
}  // namespace online::test
