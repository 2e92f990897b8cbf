// The connection layer over real sockets: limits on what a request may cost, slow and idle
// clients, half-closed connections and requests the server answers without reading them.
#include <poll.h>
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "support/game_escape.h"
#include "support/raw_client.h"
#include "support/test_server.h"

namespace online::test {
namespace {

using namespace std::chrono_literals;

// Talks to a TestServer through raw sockets, so that requests can be oversized, malformed,
// unfinished or sent in pieces. SetUp starts a server with default limits, and a test that needs
// others calls start() again, which replaces it. Clients and request strings take their port and
// codes from the current server, so they have to be made after the last start(). The tests then
// look at the status, at whether the connection stays open, ends in order or is reset, and in
// places at the request log or the board.
class ConnectionTest : public ::testing::Test {
protected:
    void SetUp() override { start({}); }

    // The old server is destroyed before the new one is built, so two never use host_ at once.
    // Limits that the caller does not name keep their defaults.
    void start(ConnectionLimits limits) {
        server_.reset();
        TestServerOptions options;
        options.limits = limits;
        server_ = std::make_unique<TestServer>(host_, options);
    }

    RawClient connect() const { return RawClient(server_->port()); }

    // Has no Connection header, so under HTTP/1.1 the connection stays open and several of these
    // can be sent in a row. The name is escaped, the code is not.
    std::string add_request(std::string_view name, int score) const {
        return "GET /lb/" + server_->codes().write_code + "/add/" + game_escape(name) + "/" +
               std::to_string(score) + " HTTP/1.1\r\nHost: x\r\n\r\n";
    }
    std::string pipe_request() const {
        return "GET /lb/" + server_->codes().read_code + "/pipe/ HTTP/1.1\r\nHost: x\r\n\r\n";
    }

    // Sends `bytes` a piece at a time and stops as soon as the server answers (or stops
    // reading), as a client uploading a large body would.
    static void send_until_answered(RawClient& client, std::string_view bytes) {
        // A client that went on writing after the server had closed could be sent a reset and lose
        // the answer already waiting for it. Looking after each 4096 bytes keeps a 1 MiB request
        // from running that far.
        constexpr std::size_t kPiece = 4096;
        for (std::size_t at = 0; at < bytes.size(); at += kPiece) {
            if (!client.send(bytes.substr(at, kPiece))) return;
            if (client.answer_waiting()) return;
        }
    }

    // Declared before server_ and so destroyed after it: the server must not outlive the backend
    // it was built on.
    BackendHost host_{Backend::sqlite};
    std::unique_ptr<TestServer> server_;
};

// Raises the soft limit on open files to `needed`; false when the hard limit is lower.
bool allow_open_files(rlim_t needed) {
    rlimit files{};
    // The soft limit can be raised without privileges only as far as the hard limit, so a lower
    // hard limit makes the caller skip its test.
    if (getrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_max < needed) return false;
    // Goes up to the hard limit, not just to `needed`. The change holds for the whole process and
    // is not undone after the test.
    files.rlim_cur = files.rlim_max;
    return setrlimit(RLIMIT_NOFILE, &files) == 0;
}

std::string login_json() {
    return R"({"name":"Zoe","secret":"0123456789abcdef0123456789abcdef"})";
}

// Frames a body as HTTP chunks, each with its size in hexadecimal: a piece of 1000 bytes is headed
// "3e8". The last piece may be shorter, and an empty body gives only the closing zero chunk.
// `piece` must not be 0, or the loop would not advance.
std::string chunked(std::string_view body, std::size_t piece) {
    std::string out;
    for (std::size_t at = 0; at < body.size(); at += piece) {
        const std::string_view part = body.substr(at, piece);
        char size[32];
        std::snprintf(size, sizeof size, "%zx\r\n", part.size());
        out += size;
        out += part;
        out += "\r\n";
    }
    return out + "0\r\n\r\n";
}

TEST_F(ConnectionTest, RefusesOversizedRequestsAtOnceAndCloses) {
    // 1 << 20 bytes is 100000 in hexadecimal, the chunk size announced in the "one huge chunk"
    // case.
    const std::string big(1 << 20, 'x');
    struct Case {
        std::string what;
        std::string request;
        int status;
    };
    // The cases reach a limit in different ways. The declared body is one byte over 16384 and none
    // of it is sent, so the length alone must bring the refusal. The small chunks are each far
    // below the limit, and only their running total crosses it, at the 17th chunk of 1000 bytes.
    // The endless header line never gets its line end, so the server has to refuse before the line
    // is complete.
    const std::vector<Case> cases = {
        {"declared body over 16 KiB",
         "POST /social/login HTTP/1.1\r\nHost: x\r\nContent-Length: 16385\r\n\r\n", 413},
        {"one huge chunk",
         "POST /social/login HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n100000\r\n" +
             big,
         413},
        {"many small chunks",
         "POST /social/login HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: "
         "chunked\r\n\r\n" +
             chunked(big, 1000),
         413},
        {"header line over 8 KiB",
         "GET / HTTP/1.1\r\nHost: x\r\nX-Long: " + std::string(8200, 'a') + "\r\n\r\n", 431},
        {"header over 32 KiB in short lines",
         [] {
             std::string r = "GET / HTTP/1.1\r\nHost: x\r\n";
             // Each line is 4007 bytes with its line end, well under 8 KiB, but ten make 40070,
             // over the 32768 allowed for the header.
             for (int i = 0; i < 10; ++i)
                 r += "X-" + std::to_string(i) + ": " + std::string(4000, 'a') + "\r\n";
             return r + "\r\n";
         }(),
         431},
        {"endless header line", "GET / HTTP/1.1\r\nHost: x\r\nX-Endless: " + big, 431},
        {"request line over 8 KiB",
         "GET /" + std::string(9000, 'a') + " HTTP/1.1\r\nHost: x\r\n\r\n", 414},
        {"request line over the whole header's limit",
         "GET /" + std::string(40000, 'a') + " HTTP/1.1\r\nHost: x\r\n\r\n", 414},
        {"not HTTP", "HELLO\r\n\r\n", 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RawClient client = connect();
        ASSERT_TRUE(client.connected());
        send_until_answered(client, c.request);
        const auto answer = client.read_answer();
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, c.status);
        // The rest of a refused request is never read, so the connection cannot be used for
        // another one.
        EXPECT_NE(answer->head.find("Connection: close"), std::string::npos);
        EXPECT_TRUE(client.closed_within(5s));
    }
}

TEST_F(ConnectionTest, ReadsBodiesUpToTheLimitChunkedOrNot) {
    const std::string body = login_json();
    // The login body is 58 bytes, so pieces of 7 make eight full chunks and one of 2. The third
    // request holds back its body and sends only the header.
    const std::vector<std::string> requests = {
        "POST /social/login HTTP/1.1\r\nHost: x\r\nContent-Length: " + std::to_string(body.size()) +
            "\r\n\r\n" + body,
        "POST /social/login HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n" +
            chunked(body, 7),
        "POST /social/login HTTP/1.1\r\nHost: x\r\nExpect: 100-continue\r\nContent-Length: " +
            std::to_string(body.size()) + "\r\n\r\n",
    };
    for (const std::string& request : requests) {
        RawClient client = connect();
        ASSERT_TRUE(client.send(request));
        auto answer = client.read_answer();
        ASSERT_TRUE(answer);
        // The interim 100 tells the client to go on. Only then is the body sent, and the next
        // answer is the final one.
        if (answer->status == 100) {
            ASSERT_TRUE(client.send(body));
            answer = client.read_answer();
            ASSERT_TRUE(answer);
        }
        EXPECT_EQ(answer->status, 200) << answer->body;
    }
    // Exactly 16 KiB is still read (and refused by the login for what it holds, not its size).
    const std::string padded = "{\"pad\":\"" + std::string(16 * 1024 - 10, 'a') + "\"}";
    // Eight characters before the padding, 16374 of padding and two after it make exactly 16384.
    ASSERT_EQ(padded.size(), 16u * 1024u);
    RawClient client = connect();
    ASSERT_TRUE(client.send(
        "POST /social/login HTTP/1.1\r\nHost: x\r\nContent-Length: 16384\r\n\r\n" + padded));
    const auto answer = client.read_answer();
    ASSERT_TRUE(answer);
    // A 413 here would mean that the limit is off by one.
    EXPECT_EQ(answer->status, 400);
}

TEST_F(ConnectionTest, KeptAliveConnectionAnswersPipelinedRequestsInOrder) {
    RawClient client = connect();
    // All three requests go out in one send, so the server has to keep what it has read beyond the
    // first one. The pipe request comes last and must already see both adds.
    ASSERT_TRUE(client.send(add_request("ann", 5) + add_request("bob", 7) + pipe_request()));
    for (int i = 0; i < 2; ++i) {
        const auto answer = client.read_answer();
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 200);
        EXPECT_EQ(answer->body, "OK\n");
    }
    const auto pipe = client.read_answer();
    ASSERT_TRUE(pipe);
    const auto lines = parse_pipe(pipe->body);
    ASSERT_EQ(lines.size(), 2u);
    // 7 points rank above 5, although ann was added first.
    EXPECT_EQ(lines[0].name, "bob");
    EXPECT_FALSE(client.closed_within(100ms));
}

TEST_F(ConnectionTest, HalfClosedClientStillGetsItsAnswer) {
    RawClient client = connect();
    ASSERT_TRUE(client.send(add_request("half", 42)));
    // Ends only the sending direction. The server sees the end of input right after the request
    // and must not take it for a client that has gone.
    client.half_close();
    const auto answer = client.read_answer();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    EXPECT_TRUE(client.closed_within(5s));

    // Asked over another connection, to show that the add was stored and not just acknowledged.
    const auto lines = parse_pipe(server_->pipe()->body);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].name, "half");
}

TEST_F(ConnectionTest, RequestsWhoseBodyIsNotReadAreAnsweredAndClosedAtOnce) {
    start({.idle_timeout = 60s, .request_timeout = 60s});
    const std::string read = server_->codes().read_code;
    struct Case {
        std::string request;
        int status;
    };
    // The pipe requests carry a body that the route has no use for. The chunked one lacks its
    // closing zero chunk, so a server waiting for the end of the body would not answer in time.
    const std::vector<Case> cases = {
        {"GET /lb/" + read + "/pipe/ HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\n\r\nhello", 200},
        {"GET /lb/" + read +
             "/pipe/ HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n",
         200},
        {"TRACE / HTTP/1.1\r\nHost: x\r\n\r\n", 404},
        {"CONNECT example.org:443 HTTP/1.1\r\nHost: example.org:443\r\n\r\n", 404},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        RawClient client = connect();
        ASSERT_TRUE(client.send(c.request));
        const auto answer = client.read_answer();
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, c.status);
        // Body bytes left unread would be taken for the start of the next request if the
        // connection were kept.
        EXPECT_NE(answer->head.find("Connection: close"), std::string::npos);
        // Long before the minute the time-outs would take.
        EXPECT_TRUE(client.closed_within(5s));
    }
}

TEST_F(ConnectionTest, SlowAndIdleConnectionsAreCutOffByTheirTimeOuts) {
    // The trickler pauses for 100 ms at a time, below the idle limit, and its last byte goes out
    // after about 500 ms, shortly before the 600 ms for the whole request are over.
    start({.idle_timeout = 300ms, .request_timeout = 600ms});
    RawClient idle = connect();
    RawClient trickling = connect();
    ASSERT_TRUE(trickling.send("GET /lb/"));
    // The trickler keeps sending, a byte now and then, yet the whole header is due in time.
    for (int i = 0; i < 5; ++i) {
        std::this_thread::sleep_for(100ms);
        trickling.send("x");
    }
    EXPECT_TRUE(idle.closed_within(5s));
    EXPECT_TRUE(trickling.closed_within(5s));
    // The connection closes as its time runs out; the log line follows right after.
    auto lines = server_->log_lines();
    // Waits at most 200 times 10 ms, two seconds, for the line to appear.
    for (int i = 0; i < 200 && lines.empty(); ++i) {
        std::this_thread::sleep_for(10ms);
        lines = server_->log_lines();
    }
    // Only the trickler had begun a request, so the connection that sent nothing leaves no line.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(" 408 "), std::string::npos) << lines[0];

    // A kept-alive connection gets its idle time after each answer.
    RawClient kept = connect();
    ASSERT_TRUE(kept.send(pipe_request()));
    ASSERT_TRUE(kept.read_answer());
    EXPECT_TRUE(kept.closed_within(5s));
}

TEST_F(ConnectionTest, AnswersWhileAThousandSlowAndIdleConnectionsAreOpen) {
    // Client and server share this process, so each connection takes two descriptors: 2000 for the
    // thousand, with 200 to spare for everything else.
    if (!allow_open_files(2200)) GTEST_SKIP() << "needs 2,200 open files";
    start({.max_connections_per_client = 2000});  // all of them come from one address here

    std::vector<RawClient> slow;
    for (int i = 0; i < 1000; ++i) {
        slow.push_back(connect());
        ASSERT_TRUE(slow.back().connected());
        // Half of them have begun a request they never finish.
        if (i % 2 == 1) {
            // The header breaks off inside a line, so the server has to keep waiting for the rest.
            ASSERT_TRUE(slow.back().send("GET /lb/" + std::to_string(i) + " HTTP/1.1\r\nX-Slow: "));
        }
    }
    ASSERT_EQ(server_->add("alice", 10)->status, 200);
    const auto pipe = server_->pipe();
    ASSERT_TRUE(pipe);
    EXPECT_EQ(parse_pipe(pipe->body).size(), 1u);
    // Still open: the answer did not come from time-outs freeing the server.
    int open = 0;
    // A wait of 0 ms only looks at the present state, so the loop adds no delay in which time-outs
    // could run.
    for (RawClient& client : slow) open += client.closed_within(0ms) ? 0 : 1;
    EXPECT_EQ(open, 1000);
}

TEST_F(ConnectionTest, TransferEncodingOtherThanChunkedIsRefusedAndWhatFollowsNeverRuns) {
    // Each hides an add after a body the parser could not frame: it must not land.
    const std::string smuggled = add_request("smuggled", 1);
    // "chunked" appears with another coding before and after it, twice, and with a parameter, so
    // looking for the word in the header is not enough. The entry with a line break adds a second
    // header line to the request.
    const std::vector<std::string> codings = {
        "gzip",
        "chunked, gzip",
        "gzip, chunked",
        "identity",
        "chunked\r\nTransfer-Encoding: chunked",  // two of them
        "chunked;x",
    };
    for (const std::string method : {"POST /social/login", "GET /lb/x/pipe/"}) {
        for (const std::string& coding : codings) {
            SCOPED_TRACE(method + " with " + coding);
            RawClient client = connect();
            // The zero chunk after the header would end an empty chunked body. A server that
            // framed the request that way and kept the connection would run the add as the next
            // request.
            ASSERT_TRUE(client.send(method + " HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: " +
                                    coding + "\r\n\r\n0\r\n\r\n" + smuggled));
            const auto answer = client.read_answer();
            ASSERT_TRUE(answer);
            EXPECT_EQ(answer->status, 400);
            EXPECT_NE(answer->head.find("Connection: close"), std::string::npos);
            EXPECT_TRUE(client.closed_within(5s));
        }
    }
    // One look after all twelve combinations: an add that got through in any of them would still
    // be on the board.
    EXPECT_TRUE(parse_pipe(server_->pipe()->body).empty());
}

TEST_F(ConnectionTest, OneClientsThousandConnectionsLeaveRoomForAnother) {
    if (!allow_open_files(2500)) GTEST_SKIP() << "needs 2,500 open files";
    // Far fewer slots than the crowd, and time-outs that never free one during the test.
    start({.idle_timeout = 60s, .request_timeout = 60s, .max_connections = 300});
    std::vector<RawClient> crowd;
    for (int i = 0; i < 1000; ++i) {
        crowd.push_back(connect());
        ASSERT_TRUE(crowd.back().connected());
    }
    // Another loopback address makes this a different client to the server, though it runs on the
    // same machine.
    RawClient other(server_->port(), "127.0.0.2");
    ASSERT_TRUE(other.connected());
    ASSERT_TRUE(other.send(pipe_request()));
    const auto answer = other.read_answer(5s);
    ASSERT_TRUE(answer) << "another client waits behind one that holds every slot";
    EXPECT_EQ(answer->status, 200);

    // The crowd keeps its newest connections, up to its share; the oldest idle ones were reset.
    std::this_thread::sleep_for(200ms);
    int open = 0;
    // The crowd has sent nothing, so no answers are due to it, and anything waiting on one of its
    // sockets is the end of that connection.
    for (const RawClient& client : crowd) open += client.answer_waiting() ? 0 : 1;
    // The bounds leave some play: one client may keep between 32 and 64 of the 300 slots.
    EXPECT_LE(open, 64);
    EXPECT_GE(open, 32);
    EXPECT_FALSE(crowd.back().answer_waiting());
    // The first connection is the oldest idle one, so it is among those given up, while the newest
    // is still open.
    EXPECT_TRUE(crowd.front().closed_within(1s));
    EXPECT_TRUE(crowd.front().was_reset());
}

TEST_F(ConnectionTest, ClientAtItsShareGetsRoomFromAnIdleConnectionOrIsRefused) {
    start({.idle_timeout = 60s, .request_timeout = 60s, .max_connections_per_client = 3});
    std::vector<RawClient> busy;
    for (int i = 0; i < 3; ++i) {
        busy.push_back(connect());
        // An unfinished header makes a connection busy, and busy ones are not given up for a
        // newcomer.
        ASSERT_TRUE(busy.back().send("GET /lb/ HTTP/1.1\r\nX-Slow: "));  // never finished
    }
    // Gives the server time to read the partial headers; until then the three would still look
    // idle.
    std::this_thread::sleep_for(100ms);
    RawClient refused = connect();
    EXPECT_TRUE(refused.closed_within(2s));
    EXPECT_TRUE(refused.was_reset());
    // The refusal must fall on the fourth connection and leave the three busy ones alone.
    for (const RawClient& client : busy) EXPECT_FALSE(client.answer_waiting());

    // Once one of the three is idle between requests, it gives way to a new connection.
    busy.pop_back();
    // The server has to notice the closed connection first, or `kept` would be the one too many.
    std::this_thread::sleep_for(100ms);
    RawClient kept = connect();
    ASSERT_TRUE(kept.send(pipe_request()));
    ASSERT_TRUE(kept.read_answer());
    // Lets the server finish with the answer, so that `kept` counts as idle when `newest` arrives
    // and needs its place.
    std::this_thread::sleep_for(100ms);
    RawClient newest = connect();
    ASSERT_TRUE(newest.send(pipe_request()));
    const auto answer = newest.read_answer(2s);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    EXPECT_TRUE(kept.closed_within(2s));
    // Two busy connections are left, and neither was touched to make room.
    for (const RawClient& client : busy) EXPECT_FALSE(client.answer_waiting());
}

TEST_F(ConnectionTest, ConnectionsWhoseTimeRunsOutAreResetOthersEndInOrder) {
    start({.idle_timeout = 200ms, .request_timeout = 400ms});
    RawClient idle = connect();
    RawClient trickling = connect();
    ASSERT_TRUE(trickling.send("GET /lb/"));
    RawClient kept = connect();  // idle after an answer
    ASSERT_TRUE(kept.send(pipe_request()));
    ASSERT_TRUE(kept.read_answer());
    // One has sent nothing, one is in the middle of a request and one is between requests; running
    // out of time ends each with a reset.
    for (RawClient* client : {&idle, &trickling, &kept}) {
        EXPECT_TRUE(client->closed_within(5s));
        EXPECT_TRUE(client->was_reset());
    }
    // An answer that ends the connection is delivered and followed by an orderly end.
    RawClient closing = connect();
    ASSERT_TRUE(closing.send("GET /lb/" + server_->codes().read_code +
                             "/pipe/ HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n"));
    ASSERT_TRUE(closing.read_answer());
    EXPECT_TRUE(closing.closed_within(5s));
    // The counterpart to the loop above: a client that asked for the close must see a normal end
    // of stream, not a reset.
    EXPECT_FALSE(closing.was_reset());
}

TEST_F(ConnectionTest, LogsNoCodeFromMalformedRequestLinesOrQueries) {
    const std::string write = server_->codes().write_code;
    const std::string read = server_->codes().read_code;
    // The first three are not valid requests, so masking cannot depend on a parsed path. The
    // others are well formed but carry a code outside the /lb/ path. The last replaces the first
    // character of the read code with the escape %61, so a search for the whole code would miss
    // it.
    const std::vector<std::string> requests = {
        "GET /lb/" + write + "/add/x/1\r\n\r\n",                         // no version
        "GET /lb/" + write + "/add/x/1 HTTP/1.1 extra\r\n\r\n",          // a word too many
        "GET /lb/" + write + "/add/x/1 HTTP/1.1\r\nBad Header\r\n\r\n",  // broken header
        "GET /x?" + write + " HTTP/1.1\r\nHost: x\r\n\r\n",              // a bare query key
        "GET /x?fields=" + read + " HTTP/1.1\r\nHost: x\r\n\r\n",        // a harmless key
        "GET /x/%" + std::string("61") + read.substr(1) +
            " HTTP/1.1\r\nHost: x\r\n\r\n",  // escaped
    };
    for (const std::string& request : requests) {
        RawClient client = connect();
        ASSERT_TRUE(client.send(request));
        ASSERT_TRUE(client.read_answer());
    }
    const auto lines = server_->log_lines();
    // SetUp gave this test a new server, so each of the six requests must have left exactly one
    // line, the malformed ones too.
    ASSERT_EQ(lines.size(), requests.size());
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find(write), std::string::npos) << line;
        EXPECT_EQ(line.find(read), std::string::npos) << line;
        // Catches the escaped request, where all but the first character of the code was sent in
        // plain form.
        EXPECT_EQ(line.find(read.substr(1)), std::string::npos) << line;
        // The code has to be visibly masked; a line that merely dropped it would not pass.
        EXPECT_NE(line.find("***"), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace online::test
