// Who a request comes from and which name it was sent to: the client address (the peer, or
// behind the operator's proxy the last X-Forwarded-For hop), and the Host check that keeps a
// page from a rebound DNS name from reading this server's settings.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>

#include "http/client_address.h"
#include "http/host_check.h"
#include "support/raw_client.h"
#include "support/temp_dir.h"
#include "support/test_server.h"
#include "web/web_files.h"

namespace online::test {
namespace {

// Checks how the server decides who is asking and which host name was meant, first through the
// address and host functions alone, then through a running server. The first tests are tables of
// input and expected result. The ServedPageTest fixture then sends raw requests, so that Host and
// X-Forwarded-For lines arrive exactly as written. Its SetUp only prepares a page on disk, so a
// test has to call start() before get(), and may call it again to change the options.
TEST(ClientAddress, CanonicalIpAndLastForwardedHop) {
    const std::vector<std::pair<std::string, std::optional<std::string>>> ips = {
        {"192.0.2.7", "192.0.2.7"},
        {"::ffff:192.0.2.7", "192.0.2.7"},  // a dual-stack socket's IPv4 peer
        {"2001:DB8:0:0::1", "2001:db8::1"},
        {"::1", "::1"},
        {"example.org", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1.2.3.4.example.org", std::nullopt},
        {"[::1]", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, expected] : ips) EXPECT_EQ(canonical_ip(text), expected) << text;

    // Only the last entry counts, with spaces and a port removed. If that entry is unusable the
    // result is empty; falling back to an earlier one would accept an address that the client
    // itself could have written.
    const std::vector<std::pair<std::string, std::optional<std::string>>> hops = {
        {"203.0.113.9", "203.0.113.9"},
        {"6.6.6.6, 203.0.113.9", "203.0.113.9"},  // what the client itself sent is passed over
        {"6.6.6.6,203.0.113.9 ", "203.0.113.9"},
        {"203.0.113.9:4711", "203.0.113.9"},
        {"2001:db8::1", "2001:db8::1"},
        {"[2001:db8::1]:4711", "2001:db8::1"},
        {"203.0.113.9, unknown", std::nullopt},
        {"203.0.113.9,", std::nullopt},
        {"203.0.113.9:port", std::nullopt},
        {"[2001:db8::1", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [header, expected] : hops) {
        EXPECT_EQ(last_forwarded_for(header), expected) << header;
    }
}

TEST(ClientAddress, ConnectionsAreCountedPerIpv4AddressAndPerIpv6Network) {
    // An IPv6 address counts by its first 64 bits, the first four groups, so the two 2001:db8:1:2
    // addresses share one group. In ::1 those groups are all zero, which gives "::/64".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"192.0.2.7", "192.0.2.7"},
        {"2001:db8:1:2:aaaa:bbbb:cccc:dddd", "2001:db8:1:2::/64"},
        {"2001:db8:1:2::1", "2001:db8:1:2::/64"},
        {"::1", "::/64"},
    };
    for (const auto& [address, group] : cases) EXPECT_EQ(address_group(address), group);
}

TEST(HostCheck, TakesAddressesLocalhostAndTheGivenNamesOnly) {
    // One name is given in mixed case, to show that case is ignored in the configured names as
    // well as in the header.
    const HostCheck check({"game.example.org", "Board.Example.NET"});
    // "GAME.example.org.:80" matches once the port, the final dot and the case are set aside.
    // Names must match as a whole, so an allowed name at the start or end of a longer one is
    // refused. IPv6 addresses need their brackets, and an IPv4 address may not have them.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"192.168.1.20:8080", true},  // a phone on the home network
        {"127.0.0.1", true},
        {"[::1]:8080", true},
        {"[2001:db8::1]", true},
        {"localhost", true},
        {"LocalHost:8080", true},
        {"game.example.org", true},
        {"GAME.example.org.:80", true},
        {"board.example.net", true},
        {"", false},
        {"evil.example", false},
        {"evil.example:8080", false},
        {"127.0.0.1.evil.example", false},
        {"localhost.evil.example", false},
        {"game.example.org.evil.example", false},
        {"sub.game.example.org", false},
        {"[::1", false},
        {"[127.0.0.1]", false},
        {"::1", false},
        {"127.0.0.1:80:80", false},
        {"127.0.0.1:", false},
        {"localhost:http", false},
    };
    for (const auto& [host, allowed] : cases) EXPECT_EQ(check.allows(host), allowed) << host;
}

// Creates missing parent directories and replaces an existing file. The stream is a temporary, so
// it is flushed and closed by the end of the statement and the file can be read at once.
void write_file(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

class ServedPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        write_file(dir_.path() / "web" / "index.html", "<!doctype html><title>game</title>");
        // Built after the page has been written, so the file is there from the start.
        files_ = std::make_unique<WebFiles>(dir_.path() / "web");
    }

    // Replaces the running server. Without the page, web_files keeps its default, and the Host
    // check is then not applied.
    void start(bool with_page, std::vector<std::string> public_names = {},
               bool trust_proxy = false) {
        server_.reset();
        TestServerOptions options;
        if (with_page) options.web_files = files_.get();
        options.public_names = std::move(public_names);
        options.limits.trust_proxy = trust_proxy;
        server_ = std::make_unique<TestServer>(host_, options);
    }

    // A GET with exactly these header lines; nothing when there is no answer.
    std::optional<RawClient::Answer> get(const std::string& path, const std::string& headers,
                                         const char* from = nullptr) const {
        RawClient client(server_->port(), from);
        // Each line in `headers` must bring its own line end; the one added here closes the
        // header. An empty string sends a request with no header lines.
        if (!client.send("GET " + path + " HTTP/1.1\r\n" + headers + "\r\n")) return std::nullopt;
        return client.read_answer();
    }

    // Members are destroyed in reverse order, so the server goes before the WebFiles it points to,
    // and the directory goes last.
    TempDir dir_;
    std::unique_ptr<WebFiles> files_;
    BackendHost host_{Backend::sqlite};
    std::unique_ptr<TestServer> server_;
};

TEST_F(ServedPageTest, OtherHostNamesGet421AndNeverTheCodes) {
    start(true, {"game.example.org"});
    const std::string read = server_->codes().read_code;
    // Includes a path with the valid read code, so even a client that knows the code is refused
    // under a foreign name.
    const std::vector<std::string> paths = {"/", "/online-settings.json", "/lb/" + read + "/pipe/",
                                            "/social/1"};
    const std::vector<std::string> refused = {
        "Host: evil.example\r\n",
        "Host: 127.0.0.1.evil.example:8080\r\n",
        "Host: localhost.evil.example\r\n",
        "Host: [::1\r\n",
        "",  // no Host at all
    };
    for (const std::string& path : paths) {
        for (const std::string& host : refused) {
            SCOPED_TRACE(path + " " + host);
            const auto answer = get(path, host);
            ASSERT_TRUE(answer);
            EXPECT_EQ(answer->status, 421);
            EXPECT_EQ(answer->body.find(read), std::string::npos);
        }
    }
    for (const std::string host :
         {"192.168.1.20:8080", "[::1]:8080", "localhost", "127.0.0.1", "Game.Example.Org"}) {
        SCOPED_TRACE(host);
        const auto answer = get("/online-settings.json", "Host: " + host + "\r\n");
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 200);
        // The settings do contain the read code, which gives the check for its absence above its
        // meaning.
        EXPECT_NE(answer->body.find(read), std::string::npos);
    }
}

TEST_F(ServedPageTest, WithoutThePageAnyHostIsServed) {
    // The name requested below is in no list and still gets its answer.
    start(false);
    const auto answer =
        get("/lb/" + server_->codes().read_code + "/pipe/", "Host: board.anywhere.example\r\n");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
}

TEST_F(ServedPageTest, RequestLogNamesTheClientAndTrustsForwardingOnlyWhenTold) {
    const auto logged_client = [&](const std::string& headers) {
        const std::size_t before = server_->log_lines().size();
        EXPECT_TRUE(get("/", "Host: localhost\r\n" + headers, "127.0.0.2"));
        const auto lines = server_->log_lines();
        EXPECT_EQ(lines.size(), before + 1);
        if (lines.size() != before + 1) return std::string();
        // "TIME CLIENT METHOD ..."
        const std::string& line = lines.back();
        const std::size_t start = line.find(' ') + 1;
        return line.substr(start, line.find(' ', start) - start);
    };
    start(true);
    EXPECT_EQ(logged_client(""), "127.0.0.2");
    EXPECT_EQ(logged_client("X-Forwarded-For: 203.0.113.9\r\n"), "127.0.0.2");

    // The same requests again, now with the proxy trusted: without the header the peer is still
    // the one logged.
    start(true, {}, true);
    EXPECT_EQ(logged_client(""), "127.0.0.2");
    EXPECT_EQ(logged_client("X-Forwarded-For: 203.0.113.9\r\n"), "203.0.113.9");
    // Two header lines count as one list, so the last line decides.
    EXPECT_EQ(logged_client("X-Forwarded-For: 6.6.6.6\r\nX-Forwarded-For: 203.0.113.9\r\n"),
              "203.0.113.9");
    EXPECT_EQ(logged_client("X-Forwarded-For: 6.6.6.6, [2001:db8::7]:443\r\n"), "2001:db8::7");
    // An unusable last hop falls back to the peer, not to the valid address before it.
    EXPECT_EQ(logged_client("X-Forwarded-For: 203.0.113.9, garbage\r\n"), "127.0.0.2");
}

}  // namespace
}  // namespace online::test
