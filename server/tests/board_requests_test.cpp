// The board's four requests over real HTTP, on both storage backends.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <set>
#include <thread>

#include "support/game_escape.h"
#include "support/raw_client.h"
#include "support/test_server.h"

namespace online::test {
namespace {

// Sends `raw` bytes on one connection to the loopback port and returns all that comes back
// until the server closes it (the last request should say "Connection: close").
std::string raw_exchange(int port, const std::string& raw) {
    // A bare socket sends exactly the bytes given, so a test can leave out headers that an HTTP
    // client library would fill in by itself.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    timeval limit{30, 0};  // only so that a broken server cannot hang the test
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    std::string answer;
    // A failed connect or a send that takes only part of the request skips the reading, and the
    // caller gets an empty string, which its check of the status line then reports.
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        send(fd, raw.data(), raw.size(), 0) == static_cast<ssize_t>(raw.size())) {
        char buffer[4096];
        // recv gives 0 once the server has closed the connection and -1 on an error or when the
        // time limit runs out. Both end the loop, and whatever arrived before that is still
        // returned.
        for (ssize_t n; (n = recv(fd, buffer, sizeof buffer, 0)) > 0;) answer.append(buffer, n);
    }
    close(fd);
    return answer;
}

// Gives each test its own storage host and a server on top of it. The parameter picks the storage
// backend, so a test written once with TEST_P runs for each backend named in the instantiations at
// the end.
class BoardTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so the tests may use server_
        // without checking it for null.
        if (const std::string why = BackendHost::unavailable_reason(GetParam()); !why.empty()) {
            GTEST_SKIP() << why;
        }
        // The server is built on the host, so the host has to exist first. options() is called
        // here and not in a constructor, where a derived fixture's override would not be reached
        // yet.
        host_ = std::make_unique<BackendHost>(GetParam());
        server_ = std::make_unique<TestServer>(*host_, options());
    }

    // A derived fixture overrides this to start the server with other settings; SetUp asks for
    // them once per test.
    virtual TestServerOptions options() const { return {}; }

    // Downloads the board and splits it into lines, in the order the server sent them. An
    // unanswered request is recorded as a failure and gives an empty board.
    std::vector<PipeLine> board() const {
        const httplib::Result answer = server_->pipe();
        EXPECT_TRUE(answer);
        // The fatal ASSERT macros can only be used in functions returning void, so this one
        // returns by hand before the missing answer is dereferenced.
        if (!answer) return {};
        EXPECT_EQ(answer->status, 200);
        return parse_pipe(answer->body);
    }

    // Keeps the board's order, so comparing the result with a Board checks the ranking as well as
    // the contents. Times and sequence numbers are dropped, which lets most tests ignore the
    // clock.
    std::vector<std::pair<std::string, long long>> names_and_scores() const {
        std::vector<std::pair<std::string, long long>> out;
        for (const PipeLine& line : board()) out.emplace_back(line.name, line.score);
        return out;
    }

    // The ASSERT leaves only this helper, not the test that called it, so a test goes on after a
    // failed request. The answer's text is printed with a wrong status, as it holds the server's
    // reason.
    static void expect_status(const httplib::Result& answer, int status) {
        ASSERT_TRUE(answer) << "no answer";
        EXPECT_EQ(answer->status, status) << answer->body;
    }

    // Members are destroyed in reverse order, so the server goes before the host it was built on.
    // Keep these two in this order.
    std::unique_ptr<BackendHost> host_;
    std::unique_ptr<TestServer> server_;
};

using Board = std::vector<std::pair<std::string, long long>>;

TEST_P(BoardTest, AnswersTheFourRequests) {
    expect_status(server_->add("alice", 300), 200);
    server_->advance_clock(std::chrono::seconds(10));
    expect_status(server_->add("bob", 500), 200);

    const httplib::Result pipe = server_->pipe();
    ASSERT_TRUE(pipe);
    EXPECT_EQ(pipe->status, 200);
    EXPECT_EQ(pipe->get_header_value("Content-Type"), "text/plain; charset=utf-8");
    const std::vector<PipeLine> lines = parse_pipe(pipe->body);
    ASSERT_EQ(lines.size(), 2u);
    // name | score | rank | reached at | first seen | sequence number
    EXPECT_EQ(lines[0].fields,
              (std::vector<std::string>{"bob", "500", "1", "1700000010", "1700000010", "2", ""}));
    EXPECT_EQ(lines[1].fields,
              (std::vector<std::string>{"alice", "300", "2", "1700000000", "1700000000", "1", ""}));

    // The same download without the final "/" is accepted too.
    const httplib::Result no_slash = server_->get("/lb/" + server_->codes().read_code + "/pipe");
    ASSERT_TRUE(no_slash);
    EXPECT_EQ(no_slash->body, pipe->body);

    expect_status(server_->remove("bob"), 200);
    EXPECT_EQ(names_and_scores(), (Board{{"alice", 300}}));
    expect_status(server_->remove("nobody"), 200);  // removing a missing entry is not an error

    expect_status(server_->clear(), 200);
    const httplib::Result empty = server_->pipe();
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->status, 200);
    EXPECT_EQ(empty->body, "");
}

TEST_P(BoardTest, NamesRoundTripThroughTheGamesEscaping) {
    // Each name holds something a careless decoder would change. "%41" must stay three characters,
    // where decoding twice would make it "A"; "a+b" must not turn into "a b"; and the slash in
    // "slash/name" must not split the path into one more segment.
    const std::vector<std::string> names = {"Bob Smith",
                                            "a+b",
                                            "100%",
                                            "50% + 50%",
                                            "Zo\xc3\xab",
                                            "\xe6\x97\xa5\xe6\x9c\xac",
                                            "slash/name",
                                            "q?x&y=z#w",
                                            "'\"<>\\[]{}`,;:!$^@",
                                            "~-_.*()",
                                            "1234567890123456",
                                            "%41"};
    long long score = 1;
    for (const std::string& name : names) expect_status(server_->add(name, score++), 200);

    // The comparison is between sets, so it ignores rank and shows only names that were lost,
    // altered or added.
    std::set<std::string> on_board;
    for (const PipeLine& line : board()) on_board.insert(line.name);
    EXPECT_EQ(on_board, std::set<std::string>(names.begin(), names.end()));

    // Escaped names work for delete too, and hex digits may come in either case.
    expect_status(server_->remove("slash/name"), 200);
    // The path is spelled out here instead of going through add, which escapes the name itself.
    // %2B must give a real plus sign, while a bare plus in a path stands for a space.
    expect_status(server_->get("/lb/" + server_->codes().write_code + "/add/A%2Bb/7"), 200);
    // Without this the names of the first download would stay in the set, and the deleted
    // "slash/name" would still be found.
    on_board.clear();
    for (const PipeLine& line : board()) on_board.insert(line.name);
    EXPECT_FALSE(on_board.count("slash/name"));
    EXPECT_TRUE(on_board.count("A+b"));
    EXPECT_EQ(game_escape("1234567890123456"), "1234567890123456");  // digits go unchanged
}

TEST_P(BoardTest, RefusesBadNamesAndScores) {
    struct Case {
        std::string escaped_name;
        std::string score;
        int status;
        std::string reason;  // part of the answer's text
    };
    // The longest name allowed. With one more "n" it must be refused.
    const std::string max_name(64, 'n');
    // The limit counts decoded bytes, not characters of the path: this name takes 32 * 6 = 192
    // characters in escaped form but decodes to 64 bytes, and one more "e" makes it 65.
    std::string max_utf8;  // 32 two-byte characters: exactly 64 bytes
    for (int i = 0; i < 32; ++i) max_utf8 += "%c3%a9";
    // Accepted and refused values sit side by side at the limits: 2147483647 and -2147483648 are
    // taken, and the next number beyond either is refused. Scores are plain decimal digits with an
    // optional minus, so "+5", "0x10", "1e3" and an escaped space before the 5 all fail.
    const std::vector<Case> cases = {
        {"", "5", 400, "empty"},
        {max_name, "5", 200, ""},
        {max_name + "n", "5", 400, "longer than 64"},
        {max_utf8, "5", 200, ""},
        {max_utf8 + "e", "5", 400, "longer than 64"},
        {"a%7cb", "5", 400, "'|'"},
        {"a%0ab", "5", 400, "line break"},
        {"a%0db", "5", 400, "line break"},
        {"a%09b", "5", 400, "control"},
        {"a%00b", "5", 400, "control"},
        {"a%7f", "5", 400, "control"},
        {"a%2", "5", 400, "escape"},
        {"a%zzb", "5", 400, "escape"},
        {"score", "abc", 400, "32-bit"},
        {"score", "1.5", 400, "32-bit"},
        {"score", "+5", 400, "32-bit"},
        {"score", "-", 400, "32-bit"},
        {"score", "0x10", 400, "32-bit"},
        {"score", "1e3", 400, "32-bit"},
        {"score", "%205", 400, "32-bit"},
        {"score", "2147483648", 400, "32-bit"},
        {"score", "-2147483649", 400, "32-bit"},
        {"max", "2147483647", 200, ""},
        {"min", "-2147483648", 200, ""},
        {"padded", "007", 200, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("name '" + c.escaped_name + "' score '" + c.score + "'");
        // The names are already escaped, some of them wrongly on purpose, so the path is put
        // together by hand; add would escape them a second time.
        const httplib::Result answer = server_->get("/lb/" + server_->codes().write_code + "/add/" +
                                                    c.escaped_name + "/" + c.score);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, c.status);
        // The accepted cases have an empty reason, which find locates at position 0 in any text,
        // so for them this check holds whatever the body says.
        EXPECT_NE(answer->body.find(c.reason), std::string::npos) << answer->body;
    }
    std::string max_utf8_decoded;
    for (int i = 0; i < 32; ++i) max_utf8_decoded += "\xc3\xa9";
    // Just the five accepted entries are left, so no refused request stored anything. "007" was
    // read as decimal 7, and the two names with score 5 stand in the order they were added.
    EXPECT_EQ(names_and_scores(), (Board{{"max", 2147483647},
                                         {"padded", 7},
                                         {max_name, 5},
                                         {max_utf8_decoded, 5},
                                         {"min", -2147483648LL}}));
}

TEST_P(BoardTest, RefusesWrongCodesBeforeLookingAtArguments) {
    expect_status(server_->add("kept", 10), 200);
    const std::string& write = server_->codes().write_code;
    const std::string& read = server_->codes().read_code;
    std::string write_typo = write;
    write_typo.back() = write_typo.back() == 'a' ? 'b' : 'a';
    const std::vector<std::string> refused = {
        "/lb/" + read + "/add/eve/999",  // the read code may not write
        "/lb/" + write_typo + "/add/eve/999",
        "/lb/" + write.substr(0, 43) + "/add/eve/999",
        "/lb/" + write + "x/add/eve/999",
        "/lb/" + write_typo + "/add/%7c/notanumber",  // refused for the code, not the name
        "/lb/" + write + "/pipe/",                    // the write code is not the read code
        "/lb/" + read.substr(0, 23) + "/pipe/",
        "/lb//pipe/",
        // Clearing and deleting take the administration code: the codes every client holds
        // (the desktop settings, the page's settings) cannot, in any combination.
        "/lb/" + write + "/clear",
        "/lb/" + write + "_" + read + "/clear",
        "/lb/" + read + "_" + write + "/clear",
        "/lb/" + read + "/clear",
        "/lb/" + write + "/delete/kept",
        "/lb/" + write + "_" + read + "/delete/kept",
        "/lb/" + read + "/delete/kept",
        "/lb/" + server_->admin_code() + "x/clear",
        "/lb/" + server_->admin_code() + "_" + write + "/clear",
        "/lb/" + server_->admin_code() + "/add/eve/999",  // nor may it stand in for the others
        "/lb/" + server_->admin_code() + "/pipe/",
    };
    for (const std::string& path : refused) {
        SCOPED_TRACE(path);
        const httplib::Result answer = server_->get(path);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 403);
        EXPECT_EQ(answer->body, "wrong code\n");
    }
    EXPECT_EQ(names_and_scores(), (Board{{"kept", 10}}));
}

TEST_P(BoardTest, TheAdministrationCodeClearsAndDeletesAloneOrWithTheReadCode) {
    const std::string& admin = server_->admin_code();
    const std::string& read = server_->codes().read_code;
    for (const char* name : {"a", "b", "c"}) expect_status(server_->add(name, 1), 200);
    expect_status(server_->get("/lb/" + admin + "/delete/a"), 200);
    expect_status(server_->get("/lb/" + admin + "_" + read + "/delete/b"), 200);
    EXPECT_EQ(names_and_scores(), (Board{{"c", 1}}));
    expect_status(server_->get("/lb/" + admin + "_" + read + "/clear"), 200);
    EXPECT_TRUE(board().empty());
}

TEST_P(BoardTest, KeepsEachPlayersBestScoreAndOrdersTiesByArrival) {
    expect_status(server_->add("a", 100), 200);
    server_->advance_clock(std::chrono::seconds(1));
    expect_status(server_->add("b", 200), 200);
    server_->advance_clock(std::chrono::seconds(1));
    expect_status(server_->add("a", 50), 200);  // lower: the 100 stays
    EXPECT_EQ(names_and_scores(), (Board{{"b", 200}, {"a", 100}}));

    expect_status(server_->add("c", 200), 200);  // ties with b, who was there first
    server_->advance_clock(std::chrono::seconds(1));
    expect_status(server_->add("a", 200), 200);  // a reaches 200 last
    expect_status(server_->add("b", 200), 200);  // the same score again keeps b's place
    expect_status(server_->add("d", 300), 200);
    EXPECT_EQ(names_and_scores(), (Board{{"d", 300}, {"b", 200}, {"c", 200}, {"a", 200}}));

    // Fields 3 and 4: when the best score arrived and when the name first appeared.
    const std::vector<PipeLine> lines = board();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[3].fields[3], "1700000003");
    EXPECT_EQ(lines[3].fields[4], "1700000000");
    EXPECT_EQ(lines[1].fields[3], "1700000001");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].fields.size(), 7u);  // the last says how the score was proven
        EXPECT_EQ(lines[i].fields[2], std::to_string(i + 1));
    }
}

TEST_P(BoardTest, AnswersOtherRequestsWith404Or405) {
    const std::string w = server_->codes().write_code;
    const std::string r = server_->codes().read_code;
    const std::string wr = server_->admin_code();
    struct Case {
        std::string method;
        std::string path;
        int status;
    };
    const std::vector<Case> cases = {
        {"GET", "/", 404},
        {"GET", "/favicon.ico", 404},
        {"GET", "/lb", 404},
        {"GET", "/lb/", 404},
        {"GET", "/lb/" + w, 404},
        {"GET", "/lb/" + w + "/add/x", 404},
        {"GET", "/lb/" + w + "/add/x/1/more", 404},
        {"GET", "/lb/" + r + "/pipe/more", 404},
        {"GET", "/lb/" + r + "/list", 404},
        {"GET", "/lb/" + wr + "/clear/now", 404},
        {"GET", "/lb/" + wr + "/delete", 404},
        {"GET", "/LB/" + r + "/pipe/", 404},
        {"POST", "/lb/" + w + "/add/x/1", 405},
        {"PUT", "/lb/" + w + "/add/x/1", 405},
        {"DELETE", "/lb/" + wr + "/delete/x", 405},
        {"POST", "/nothing", 404},
        {"TRACE", "/lb/" + r + "/pipe/", 405},
        {"TRACE", "/", 404},
    };
    httplib::Client client = server_->client();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method + " " + c.path);
        httplib::Request request;
        request.method = c.method;
        request.path = c.path;
        if (c.method != "GET" && c.method != "TRACE") {
            request.body = "x";
            request.set_header("Content-Type", "text/plain");
        }
        const httplib::Result answer = client.send(request);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, c.status);
        if (c.status == 405) {
            EXPECT_EQ(answer->get_header_value("Allow"), "GET, HEAD");
        }
    }
    EXPECT_TRUE(board().empty());
}

// A POST or PUT that announces no body (no Content-Length, as `curl -X POST` sends it) has
// none: it is refused at once, not after waiting for a body until the read time-out.
TEST_P(BoardTest, AWriteMethodWithoutABodyIsRefusedAtOnce) {
    const std::string add = "/lb/" + server_->codes().write_code + "/add/x/1";
    for (const char* method : {"POST", "PUT"}) {
        SCOPED_TRACE(method);
        // The header block has no Content-Length at all. "Connection: close" makes the server hang
        // up after its answer, which is what ends the reading in raw_exchange.
        const std::string answer = raw_exchange(
            server_->port(), std::string(method) + " " + add +
                                 " HTTP/1.1\r\nHost: test\r\nConnection: close\r\n\r\n");
        ASSERT_TRUE(answer.starts_with("HTTP/1.1 405 ")) << answer;
        EXPECT_NE(answer.find("Allow: GET, HEAD\r\n"), std::string::npos) << answer;
    }
    EXPECT_TRUE(board().empty());
}

// The same fixture with the download capped at five entries, so a handful of adds is enough to go
// past the limit.
class SmallBoardTest : public BoardTest {
protected:
    TestServerOptions options() const override {
        TestServerOptions small;
        small.pipe_limit = 5;
        return small;
    }
};

TEST_P(SmallBoardTest, PipeReturnsOnlyTheBestEntries) {
    for (int i = 1; i <= 8; ++i) {
        const std::string name = std::string("p").append(std::to_string(i));
        expect_status(server_->add(name, i * 10), 200);
    }
    // Of the eight scores 10 to 80 the five highest are sent, best first; p1, p2 and p3 are cut
    // off.
    EXPECT_EQ(names_and_scores(),
              (Board{{"p8", 80}, {"p7", 70}, {"p6", 60}, {"p5", 50}, {"p4", 40}}));
    // An entry from below the cap climbs into it.
    expect_status(server_->add("p1", 65), 200);
    // p1 had 10 and now has 65, which puts it between 70 and 60. The download stays at five lines,
    // so p4 with its 40 drops out.
    EXPECT_EQ(names_and_scores(),
              (Board{{"p8", 80}, {"p7", 70}, {"p1", 65}, {"p6", 60}, {"p5", 50}}));
}

TEST_P(BoardTest, KeepsAcknowledgedScoresAcrossARestart) {
    expect_status(server_->add("before", 42), 200);
    expect_status(server_->add("Zo\xc3\xab", 41), 200);
    // Taken from the running server so that the board after the restart is compared with what
    // clients really saw before it.
    const Board before = names_and_scores();
    // Only the server is started anew. The storage host stays, so the scores have to come back
    // from there.
    server_->restart();
    EXPECT_EQ(names_and_scores(), before);
    // Ties still go to who came first: sequence numbers continue after the restart.
    expect_status(server_->add("after", 42), 200);
    EXPECT_EQ(names_and_scores(), (Board{{"before", 42}, {"after", 42}, {"Zo\xc3\xab", 41}}));
}

// Mixes adds that never meet with adds that fight over one name, to show that no write is lost and
// that the best score wins in whatever order the writes land.
TEST_P(BoardTest, ConcurrentAddsFromManyClientsLoseNothing) {
    constexpr int kClients = 16;
    constexpr int kAddsPerClient = 40;
    std::vector<std::thread> clients;
    std::atomic<int> failures{0};
    for (int c = 0; c < kClients; ++c) {
        // c is captured by value because the loop changes it while earlier threads still run. The
        // rest is captured by reference, which holds because the threads are joined before these
        // locals go away.
        clients.emplace_back([&, c] {
            httplib::Client client = server_->client();  // one kept-alive connection each
            for (int i = 0; i < kAddsPerClient; ++i) {
                // Half the adds go to the client's own names, half race on one shared name.
                const std::string name =
                    i % 2 == 0 ? "own-" + std::to_string(c) + "-" + std::to_string(i) : "shared";
                // The score c * 1000 + i is different for each add, so a mixed-up or lost write
                // shows as a wrong number. Client 3 sends 3007 in its round 7, for example.
                const std::string path = "/lb/" + server_->codes().write_code + "/add/" + name +
                                         "/" + std::to_string(c * 1000 + i);
                const httplib::Result answer = client.Get(path);
                if (!answer || answer->status != 200) ++failures;
            }
        });
    }
    for (std::thread& thread : clients) thread.join();
    EXPECT_EQ(failures.load(), 0);

    std::map<std::string, long long> scores;
    for (const PipeLine& line : board()) scores[line.name] = line.score;
    // Half of the 16 * 40 adds make 320 names of their own, plus "shared", so 321. This must come
    // before the lookups below, since operator[] inserts a name that is missing.
    EXPECT_EQ(scores.size(), std::size_t(kClients * kAddsPerClient / 2 + 1));
    // The highest score sent to the shared name comes from the last client in its last, odd round:
    // 15 * 1000 + 39 = 15039.
    EXPECT_EQ(scores["shared"], (kClients - 1) * 1000 + kAddsPerClient - 1);
    for (int c = 0; c < kClients; ++c) {
        // Steps by two because only the even rounds used a name of the client's own.
        for (int i = 0; i < kAddsPerClient; i += 2) {
            EXPECT_EQ(scores["own-" + std::to_string(c) + "-" + std::to_string(i)], c * 1000 + i);
        }
    }
}

TEST_P(BoardTest, DownloadsShowEveryAcknowledgedAddWhileOthersWrite) {
    // The board answer is cached and rebuilt as adds arrive; a player who got "OK" must find
    // the new score in the very next download, however busy the board is. A board of some
    // size makes each rebuild take long enough for downloads to queue up behind it.
    constexpr int kClients = 16;
    constexpr int kRounds = 25;
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
        clients.emplace_back([&, c] {
            httplib::Client client = server_->client();
            // The clients share out the numbers 0 to 599 by stepping 16 at a time: client 2 adds
            // 2, 18, 34 and so on. Each filler is added once, without any coordination.
            for (int i = c; i < 600; i += kClients) {
                client.Get("/lb/" + server_->codes().write_code + "/add/filler" +
                           std::to_string(i) + "/" + std::to_string(1000 + i));
            }
        });
    }
    for (std::thread& thread : clients) thread.join();
    // The joined threads are dropped so that the same vector can hold the second group.
    clients.clear();
    std::atomic<int> stale{0};
    std::atomic<int> failures{0};
    for (int c = 0; c < kClients; ++c) {
        clients.emplace_back([&, c] {
            httplib::Client client = server_->client();
            const std::string name = "reader" + std::to_string(c);
            // The score rises by one each round, so each add beats the reader's own best and
            // changes the board. With a repeated score, an outdated download would look right.
            for (int round = 1; round <= kRounds; ++round) {
                const httplib::Result add =
                    client.Get("/lb/" + server_->codes().write_code + "/add/" + name + "/" +
                               std::to_string(round));
                // Sent only after the add has been answered, as Get waits for its answer. That
                // order is what makes a missing score an error and not a mere race.
                const httplib::Result pipe =
                    client.Get("/lb/" + server_->codes().read_code + "/pipe/");
                // Failed requests are counted apart from stale downloads, and the round ends here
                // because an answer that never came must not be read below.
                if (!add || add->status != 200 || !pipe || pipe->status != 200) {
                    ++failures;
                    continue;
                }
                bool seen = false;
                for (const PipeLine& line : parse_pipe(pipe->body)) {
                    // The score must match too: finding the name with the score of an earlier
                    // round means the download was out of date.
                    seen |= line.name == name && line.score == round;
                }
                if (!seen) ++stale;
            }
        });
    }
    for (std::thread& thread : clients) thread.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(stale.load(), 0);
}

TEST_P(BoardTest, TwoServersOnOneStoreShareTheBoard) {
    // Uses the same storage host as the fixture's server, so both work on one set of data.
    TestServer second(*host_);
    // Takes the server to send through and the server whose codes to use as two separate
    // arguments.
    const auto add_through = [](const TestServer& via, const TestServer& codes, std::string name,
                                int score) {
        return via.get("/lb/" + codes.codes().write_code + "/add/" + name + "/" +
                       std::to_string(score));
    };
    // Each test server has codes of its own; the data underneath is the same.
    expect_status(add_through(*server_, *server_, "one", 1), 200);
    EXPECT_EQ(parse_pipe(second.pipe()->body).size(), 1u);
    expect_status(add_through(second, second, "two", 2), 200);
    expect_status(add_through(second, second, "one", 3), 200);
    // "one" ends with 3 although its 1 went in through the other server, so the rule of the best
    // score holds across servers and lifts it above "two".
    const Board expected = {{"one", 3}, {"two", 2}};
    EXPECT_EQ(names_and_scores(), expected);  // the first server's cached answer is renewed
}

// Sends six requests of different kinds and then reads the log instead of the answers, which is
// why the results of these calls are not looked at.
TEST_P(BoardTest, LogsOneLinePerRequestWithTheCodesMasked) {
    server_->add("logged name", 5);
    server_->pipe();
    server_->remove("logged name");
    server_->clear();
    server_->get("/lb/" + server_->codes().read_code + "x/pipe/");  // a near miss is masked too
    server_->get("/elsewhere/" + server_->codes().write_code);      // so is a code anywhere

    // Each line is written just after its answer goes out, by whichever worker served it, so
    // under load the lines may land out of order: look for each one anywhere.
    std::vector<std::string> lines;
    // Waits at most 500 * 10 ms, about five seconds, and stops as soon as six lines are there.
    for (int wait = 0; wait < 500 && lines.size() < 6; ++wait) {
        lines = server_->log_lines();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(lines.size(), 6u);
    auto logged = [&](const std::string& part) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(part) != std::string::npos; });
    };
    // The spaces around each part make sure that a whole path and a whole status are matched. In
    // the 403 line the extra "x" is gone as well: the entire segment is masked, not just the part
    // equal to the code.
    for (const char* part :
         {" GET /lb/***/add/logged+name/5 200 ", " GET /lb/***/pipe/ 200 ",
          " GET /lb/***/clear 200 ", " GET /lb/***/pipe/ 403 ", " GET /elsewhere/*** 404 "})
        EXPECT_TRUE(logged(part)) << part;
    // Neither code may show up in a line, whatever the path looked like, and each line must give a
    // time in "ms".
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find(server_->codes().write_code), std::string::npos) << line;
        EXPECT_EQ(line.find(server_->codes().read_code), std::string::npos) << line;
        EXPECT_NE(line.find("ms"), std::string::npos) << line;
    }
}

class FullBoardTest : public BoardTest {
protected:
    TestServerOptions options() const override {
        TestServerOptions small;
        small.max_entries = 3;
        return small;
    }
};

TEST_P(FullBoardTest, AFullBoardGivesItsLowestPlaceOnlyToAHigherScore) {
    expect_status(server_->add("p", 10), 200);
    expect_status(server_->add("q", 10), 200);
    expect_status(server_->add("r", 30), 200);

    // Not above the lowest: refused, and said so.
    for (const long long score : {5, 10}) {
        const httplib::Result refused = server_->add("late", score);
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->status, 409);
        EXPECT_NE(refused->body.find("board is full"), std::string::npos) << refused->body;
    }
    // Names already on the board still improve: they take no new place.
    expect_status(server_->add("p", 12), 200);
    // Of the lowest entries, the one that got there last gives way.
    expect_status(server_->add("s", 11), 200);
    EXPECT_EQ(names_and_scores(), (Board{{"r", 30}, {"p", 12}, {"s", 11}}));

    // A deleted entry frees its place; the count survives a restart.
    expect_status(server_->remove("r"), 200);
    expect_status(server_->add("t", 1), 200);
    server_->restart();
    expect_status(server_->add("u", 0), 409);
    expect_status(server_->add("u", 13), 200);
    EXPECT_EQ(names_and_scores(), (Board{{"u", 13}, {"p", 12}, {"s", 11}}));
    expect_status(server_->clear(), 200);
    expect_status(server_->add("v", -5), 200);
}

class PacedBoardTest : public BoardTest {
protected:
    TestServerOptions options() const override {
        TestServerOptions paced;
        paced.pacing.pace_loopback = true;  // the tests' clients are all on the loopback
        return paced;
    }

    // Adds a new name per request from `from`, back to back on one connection; the statuses.
    std::map<int, int> flood_adds(const TestServer& via, const char* from, int count,
                                  const std::string& tag) {
        RawClient client(via.port(), from);
        EXPECT_TRUE(client.connected()) << from;
        std::map<int, int> statuses;
        for (int i = 0; i < count; ++i) {
            const auto answer =
                client.exchange("GET", "/lb/" + via.codes().write_code + "/add/" + tag +
                                           std::to_string(i) + "/" + std::to_string(i));
            ++statuses[answer ? answer->status : 0];
            if (answer && answer->status == 429) {
                EXPECT_NE(answer->head.find("Retry-After: 1\r\n"), std::string::npos);
            }
        }
        return statuses;
    }
};

// One client sending new names as fast as it can gets its burst onto the board and then about
// one a second; everyone else adds as before.
TEST_P(PacedBoardTest, AddsArePacedPerClientAddress) {
    std::map<int, int> flood = flood_adds(*server_, "127.0.0.2", 3000, "flood");
    EXPECT_EQ(flood[200], 20);
    EXPECT_LE(flood[200], 200);
    EXPECT_EQ(flood[429], 2980);

    EXPECT_EQ(flood_adds(*server_, "127.0.0.3", 1, "other")[200], 1);
    server_->advance_clock(std::chrono::seconds(5));
    EXPECT_EQ(flood_adds(*server_, "127.0.0.2", 10, "later")[200], 5);
    EXPECT_EQ(board().size(), 26u);

    // Thousands of refusals make a few lines of the log, not thousands.
    server_->restart();  // writes what it counted
    std::size_t paced_lines = 0;
    bool summed_up = false;
    for (const std::string& line : server_->log_lines()) {
        paced_lines += line.find(" 429 ") != std::string::npos;
        summed_up |= line.find("client 127.0.0.2: 2984 more refused requests") != std::string::npos;
    }
    EXPECT_EQ(paced_lines, 1u);
    EXPECT_TRUE(summed_up);
}

TEST_P(PacedBoardTest, ServersOnOneRedisPaceAClientTogether) {
    if (GetParam() != Backend::redis) GTEST_SKIP() << "a SQLite board is served by one server";
    TestServer second(*host_, options());
    int landed = 0;
    for (int round = 0; round < 30; ++round) {
        landed += flood_adds(*server_, "127.0.0.4", 1, "one" + std::to_string(round))[200];
        landed += flood_adds(second, "127.0.0.4", 1, "two" + std::to_string(round))[200];
    }
    EXPECT_EQ(landed, 20);
}

// Makes the backend's name part of the test's name, so a failure shows which storage it happened
// on. GoogleTest needs these labels to be unique within a suite.
std::string backend_label(const ::testing::TestParamInfo<Backend>& info) {
    return backend_name(info.param);
}

INSTANTIATE_TEST_SUITE_P(Backends, BoardTest, ::testing::Values(Backend::sqlite, Backend::redis),
                         backend_label);
INSTANTIATE_TEST_SUITE_P(Backends, SmallBoardTest,
                         ::testing::Values(Backend::sqlite, Backend::redis), backend_label);
INSTANTIATE_TEST_SUITE_P(Backends, FullBoardTest,
                         ::testing::Values(Backend::sqlite, Backend::redis), backend_label);
INSTANTIATE_TEST_SUITE_P(Backends, PacedBoardTest,
                         ::testing::Values(Backend::sqlite, Backend::redis), backend_label);

}  // namespace
}  // namespace online::test
