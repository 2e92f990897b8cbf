// The desktop transport against a real HTTP server on the loopback: no redirect is followed,
// slow servers time out, answers beyond their limit fail, and header values with line breaks
// are never sent; libcurl is loaded only by the first request.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/net/curl_http.h"

namespace {

using namespace std::chrono_literals;

// What one request's callback reported. done tells a failed answer from one that has not come yet.
struct Outcome {
    bool done = false;
    bool ok = false;
    std::string body;
    std::string error;
};

class CurlHttpTest : public ::testing::Test {
protected:
    // The handlers are registered before the server thread starts. The port is bound on the test's
    // own thread, so Url can use it as soon as SetUp returns, and the wait at the end holds the
    // test back until the server reports that it is running.
    void SetUp() override {
        server.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello", "text/plain");
        });
        server.Get("/moved", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/hello");
        });
        // Adds up the body bytes of each POST. /login adds to the same sum, so a body delivered to
        // both places would show as twice its size.
        server.Post("/moved", [this](const httplib::Request& req, httplib::Response& res) {
            postedBodies += req.body.size();
            res.set_redirect("/login");
        });
        server.Post("/login", [this](const httplib::Request& req, httplib::Response& res) {
            postedBodies += req.body.size();
            ++redirectedPosts;
            res.set_content("{}", "application/json");
        });
        server.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(1500ms);
            res.set_content("late", "text/plain");
        });
        // A declared length, and one that is not (chunked): each 3 MiB.
        server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(3 << 20, 'x'), "text/plain");
        });
        server.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain",
                                             [](size_t offset, httplib::DataSink& sink) {
                                                 // The offset counts the bytes already written, so
                                                 // pieces of 64 KiB reach 3 MiB after 48 calls and
                                                 // the next call ends the answer.
                                                 if (offset >= (3u << 20)) {
                                                     sink.done();
                                                     return true;
                                                 }
                                                 const std::string piece(64 * 1024, 'x');
                                                 return sink.write(piece.data(), piece.size());
                                             });
        });
        server.Get("/headers", [this](const httplib::Request& req, httplib::Response& res) {
            sawInjected = sawInjected || req.has_header("X-Injected");
            ++headerRequests;
            res.set_content("seen", "text/plain");
        });
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(1ms);
    }
    // The server must be stopped before the join, since its thread stays in listen_after_bind
    // until then.
    void TearDown() override {
        server.stop();
        thread.join();
    }

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }

    // Sends the request and drives the transport by polling until the callback has filled in the
    // outcome. The 30 second cap turns a callback that never comes into a failed expectation
    // instead of a test that hangs.
    Outcome Run(net::CurlHttp& http, net::Request request) {
        Outcome outcome;
        http.Send(std::move(request),
                  [&outcome](bool ok, const std::string& body, const std::string& error) {
                      outcome = {true, ok, body, error};
                  });
        const auto giveUp = std::chrono::steady_clock::now() + 30s;
        while (!outcome.done && std::chrono::steady_clock::now() < giveUp) {
            http.Poll();
            std::this_thread::sleep_for(2ms);
        }
        EXPECT_TRUE(outcome.done);
        return outcome;
    }
    Outcome Get(net::CurlHttp& http, const std::string& path,
                size_t limit = net::kDefaultMaxResponseBytes) {
        net::Request request;
        request.url = Url(path);
        request.maxResponseBytes = limit;
        return Run(http, std::move(request));
    }

    httplib::Server server;
    std::thread thread;
    int port = 0;
    // The handlers run on the server's threads while the test reads these from its own, hence the
    // atomics.
    std::atomic<size_t> postedBodies{0};
    std::atomic<int> redirectedPosts{0};
    std::atomic<bool> sawInjected{false};
    std::atomic<int> headerRequests{0};
};

// RTLD_NOLOAD yields a handle only if the library is already in the process, so asking does not
// load it. A handle that is returned adds a reference, which dlclose gives back.
bool CurlLoaded() {
    void* h = dlopen("libcurl.so.4", RTLD_NOW | RTLD_NOLOAD);
    if (h) dlclose(h);
    return h != nullptr;
}

// The order of the steps matters, because a loaded library cannot be expected to go away again:
// first an idle transport, then a refused request, and only then a real one. If another test got
// there first, nothing can be shown and the test is skipped.
TEST_F(CurlHttpTest, LibcurlIsLoadedByTheFirstRequestOnly) {
    if (CurlLoaded()) GTEST_SKIP() << "an earlier test in this process loaded libcurl";
    {
        net::CurlHttp idle;
        idle.Poll();
        EXPECT_EQ(idle.pendingCount(), 0u);
    }
    EXPECT_FALSE(CurlLoaded());
    // A request that is refused before it starts loads nothing either.
    net::CurlHttp http;
    Outcome refused;
    http.Get("file:///etc/passwd", [&](bool ok, const std::string&, const std::string& error) {
        refused = {true, ok, {}, error};
    });
    http.Poll();
    EXPECT_TRUE(refused.done);
    EXPECT_FALSE(refused.ok);
    EXPECT_FALSE(CurlLoaded());

    const Outcome o = Get(http, "/hello");
    EXPECT_TRUE(o.ok) << o.error;
    EXPECT_EQ(o.body, "hello");
    EXPECT_TRUE(CurlLoaded());
}

TEST_F(CurlHttpTest, AnswersAPlainRequest) {
    net::CurlHttp http;
    const Outcome o = Get(http, "/hello");
    EXPECT_TRUE(o.ok) << o.error;
    EXPECT_EQ(o.body, "hello");
}

TEST_F(CurlHttpTest, FollowsNoRedirect) {
    net::CurlHttp http;
    const Outcome get = Get(http, "/moved");
    EXPECT_FALSE(get.ok);
    // The redirect itself is the final answer and counts as a failure, with its status line as the
    // error.
    EXPECT_EQ(get.error, "HTTP/1.1 302");

    // The login body (with the device secret) is never sent on to another address.
    net::Request post;
    post.method = "POST";
    post.url = Url("/moved");
    post.body = R"({"secret":"0123456789abcdef0123456789abcdef"})";
    // Passes a copy, so post.body still has its size for the comparison below.
    const Outcome posted = Run(http, post);
    EXPECT_FALSE(posted.ok);
    EXPECT_EQ(redirectedPosts.load(), 0);
    // Equal to one body length: /moved received the body once and nobody received it again.
    EXPECT_EQ(postedBodies.load(), post.body.size());
}

TEST_F(CurlHttpTest, ASlowServerTimesOut) {
    // The server answers after 1500 ms, so the total limit of 300 ms ends the request; the connect
    // limit is far too long to be the cause.
    net::CurlHttp http(net::CurlOptions{.connectTimeoutMs = 5000, .totalTimeoutMs = 300});
    const Outcome o = Get(http, "/slow");
    EXPECT_FALSE(o.ok);
    // Leaves out the first letter so that both "Timed out" and "timed out" match.
    EXPECT_NE(o.error.find("imed out"), std::string::npos) << o.error;
}

// Both answers are 3 MiB, or 3145728 bytes: over the default of 1048576 and under the 4194304 of
// the second try. The chunked one announces no length, so its size only shows while it arrives. A
// capped answer hands over no partial body.
TEST_F(CurlHttpTest, AnswersBeyondTheirLimitFail) {
    net::CurlHttp http;
    for (const char* path : {"/big", "/big-chunked"}) {
        SCOPED_TRACE(path);
        const Outcome capped = Get(http, path);  // the default limit: 1 MiB
        EXPECT_FALSE(capped.ok);
        EXPECT_EQ(capped.error, "the answer is larger than 1048576 bytes");
        EXPECT_TRUE(capped.body.empty());
        const Outcome roomy = Get(http, path, 4 << 20);
        EXPECT_TRUE(roomy.ok) << roomy.error;
        EXPECT_EQ(roomy.body.size(), 3u << 20);
    }
}

TEST_F(CurlHttpTest, HeaderValuesWithLineBreaksAreNeverSent) {
    net::CurlHttp http;
    // The explicit length of 3 keeps the zero byte, at which a plain C string would end.
    for (const std::string& value : std::vector<std::string>{
             "token\r\nX-Injected: 1", "token\nX-Injected: 1", std::string("a\0b", 3)}) {
        net::Request request;
        request.url = Url("/headers");
        request.headers = {{"Authorization", "Bearer " + value}};
        const Outcome o = Run(http, request);
        EXPECT_FALSE(o.ok);
        EXPECT_EQ(o.error, "the request's header Authorization is not sendable");
    }
    // Names are held to the same rule as values: here the line break is in the name and the value
    // is harmless.
    net::Request badName;
    badName.url = Url("/headers");
    badName.headers = {{"X-Injected: 1\r\nAuthorization", "x"}};
    EXPECT_FALSE(Run(http, badName).ok);
    // Checked before the last request, which does reach the server and would raise the count.
    EXPECT_EQ(headerRequests.load(), 0);
    EXPECT_FALSE(sawInjected.load());

    net::Request fine;
    fine.url = Url("/headers");
    // A tab inside a value is allowed, so not every control character is refused.
    fine.headers = {{"Authorization", "Bearer 5a97\tfe"}};
    EXPECT_TRUE(Run(http, fine).ok);
}

}  // namespace
