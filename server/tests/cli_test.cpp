// The spaceshooter-online program itself, run as a child process.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/stat.h>

#include <fstream>
#include <regex>

#include "support/child_process.h"
#include "support/redis_process.h"
#include "support/temp_dir.h"

namespace online::test {
namespace {

// Starts the built server executable as a child process and checks what an operator sees of it:
// exit codes, messages, the configuration file, and answers over HTTP. Runs that end by themselves
// go through run_program, while ServerProgram keeps a server running, learns its port from the
// start line, and sends each get() there. The tests that start a server give it a fresh temporary
// directory as XDG_DATA_HOME, which keeps generated codes and boards apart. Codes are either read
// back from the generated configuration or passed on the command line.
constexpr const char* kProgram = SERVER_EXECUTABLE;

// A running server program; its port is read from the line it prints at start.
class ServerProgram {
public:
    // Port 0 lets the system pick a free port, so two servers can run side by side in one test. A
    // constructor cannot use the ASSERT macros, so a failed start is recorded with ADD_FAILURE and
    // port_ stays 0; the test body still runs on.
    ServerProgram(const std::filesystem::path& xdg, std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {kProgram, "--listen", "127.0.0.1:0"});
        process_ = std::make_unique<ChildProcess>(
            arguments, std::map<std::string, std::string>{{"XDG_DATA_HOME", xdg.string()}});
        const std::optional<std::string> line =
            process_->wait_for_line("serving the board at", std::chrono::seconds(10));
        if (!line) {
            ADD_FAILURE() << "server did not start: " << process_->errors();
            return;
        }
        std::smatch match;
        if (std::regex_search(*line, match, std::regex("127\\.0\\.0\\.1:([0-9]+)/lb/"))) {
            port_ = std::stoi(match[1]);
        }
    }

    // Opens a new connection for each call. A failed request gives an empty result, which must be
    // tested before it is dereferenced.
    httplib::Result get(const std::string& path) const {
        httplib::Client client("127.0.0.1", port_);
        // Sends the path exactly as written, so the "+" in "first+player" reaches the server and
        // its log unchanged.
        client.set_url_encode(false);
        return client.Get(path);
    }

    ChildProcess& process() { return *process_; }

private:
    std::unique_ptr<ChildProcess> process_;
    int port_ = 0;
};

// Splits each line at its first " = " and skips lines without one; a repeated key keeps its last
// value. A file that cannot be opened gives an empty map, which the size check in the caller then
// catches.
std::map<std::string, std::string> read_config(const std::filesystem::path& path) {
    std::map<std::string, std::string> values;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t equals = line.find(" = ");
        if (equals != std::string::npos) values[line.substr(0, equals)] = line.substr(equals + 3);
    }
    return values;
}

TEST(ServerProgram, HelpAndVersion) {
    std::string out;
    EXPECT_EQ(run_program({kProgram, "--help"}, &out), 0);
    EXPECT_NE(out.find("Usage: spaceshooter-online"), std::string::npos);
    EXPECT_NE(out.find("--write-code"), std::string::npos);
    EXPECT_EQ(run_program({kProgram, "--version"}, &out), 0);
    // regex_match has to cover the whole output, so one extra line or a missing newline fails.
    EXPECT_TRUE(std::regex_match(out, std::regex("spaceshooter-online [0-9]+\\.[0-9]+\\.[0-9]+\n")))
        << out;
}

TEST(ServerProgram, BadOptionsExitWith2AndSayWhy) {
    TempDir dir;
    const std::map<std::string, std::string> env = {{"XDG_DATA_HOME", dir.path().string()}};
    // Values are given both as separate arguments and after "=". The bad read code is 24
    // characters long, the length of the read codes accepted in later tests, so it is refused for
    // its characters and not for its length.
    const std::vector<std::vector<std::string>> cases = {
        {"--nope"},
        {"extra"},
        {"--listen"},
        {"--listen=nonsense"},
        {"--listen", "127.0.0.1:1", "--listen", "127.0.0.1:2"},
        {"--store=mysql://db"},
        {"--write-code=tooshort"},
        {"--read-code", "NOT-HEX-NOT-HEX-NOT-HEX-"},
        {"--pipe-limit=0"},
        {"--tls-cert", "server.crt"},
        {"--admin-code=tooshort"},
        {"--max-entries=0"},
        {"--adds-per-second=0"},
        {"--add-burst=many"},
        {"--login-pause=-1"},
        {"--pace-loopback=maybe"},
        {"--verify=maybe"},
        {"--verify-workers=0"},
        {"--verify-queue=0"},
    };
    // Copied, not referenced, because the program name is put in front; arguments[1] is then the
    // option that names the case in a failure.
    for (std::vector<std::string> arguments : cases) {
        arguments.insert(arguments.begin(), kProgram);
        std::string err;
        EXPECT_EQ(run_program(arguments, nullptr, &err, env), 2) << arguments[1];
        EXPECT_NE(err.find("spaceshooter-online: "), std::string::npos) << err;
        EXPECT_NE(err.find("--help"), std::string::npos) << err;
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));  // nothing written on a usage error
}

TEST(ServerProgram, FirstStartGeneratesPrivateCodesAndKeepsTheBoard) {
    TempDir xdg;
    const std::filesystem::path config =
        xdg.path() / "spaceshooter-online" / "spaceshooter-online.conf";
    std::map<std::string, std::string> codes;
    {
        // Verification is off because the add below uploads no run, and the default would answer
        // it with 422.
        ServerProgram server(xdg.path(), {"--verify", "off"});
        codes = read_config(config);
        ASSERT_EQ(codes.size(), 3u);  // the write, read and administration codes
        struct stat info {};
        ASSERT_EQ(stat(config.c_str(), &info), 0);
        // The mask drops the file type bits; 0600 leaves reading and writing to the owner alone.
        EXPECT_EQ(info.st_mode & 0777, 0600u);

        const httplib::Result add =
            server.get("/lb/" + codes["write_code"] + "/add/first+player/1234");
        ASSERT_TRUE(add);
        EXPECT_EQ(add->status, 200);
        // Finished before the output is searched, and before another server is started on the same
        // data directory.
        EXPECT_EQ(server.process().finish(true), 0);
        const std::string all_output = server.process().output() + server.process().errors();
        EXPECT_NE(all_output.find(config.string()), std::string::npos);      // says where
        EXPECT_EQ(all_output.find(codes["write_code"]), std::string::npos);  // not what
        EXPECT_EQ(all_output.find(codes["read_code"]), std::string::npos);
        EXPECT_EQ(all_output.find(codes["admin_code"]), std::string::npos);
        // The request is logged with "***" where the code stood, while name, score and status stay
        // readable.
        EXPECT_NE(server.process().errors().find(" GET /lb/***/add/first+player/1234 200 "),
                  std::string::npos);
    }
    // A second process on the same directory has to find both the stored codes and the score added
    // by the first.
    ServerProgram again(xdg.path(), {"--verify", "off"});
    const httplib::Result pipe = again.get("/lb/" + codes["read_code"] + "/pipe/");
    ASSERT_TRUE(pipe);
    // "first player" takes 12 characters, so the first "|" is at 12 and the score fills 13 to 16.
    // Searching from 14 finds the next "|" at 17, which cuts the body right after the score. The
    // "+" of the request has come back as a space.
    EXPECT_EQ(pipe->body.substr(0, pipe->body.find('|', 14)), "first player|1234");
    EXPECT_EQ(read_config(config), codes);  // nothing regenerated
}

TEST(ServerProgram, CodesFromTheCommandLine) {
    TempDir xdg;
    const std::string write(44, 'Q');
    const std::string read(24, 'c');
    const std::string admin(44, 'K');
    // With all three codes given there is nothing to generate, which is why no configuration file
    // may appear below.
    ServerProgram server(xdg.path(), {"--write-code", write, "--read-code", read, "--admin-code",
                                      admin, "--verify", "off"});
    ASSERT_TRUE(server.get("/lb/" + write + "/add/x/1"));
    // Adding the same name and score again is still answered with 200.
    EXPECT_EQ(server.get("/lb/" + write + "/add/x/1")->status, 200);
    EXPECT_EQ(server.get("/lb/" + read + "/pipe/")->body.substr(0, 4), "x|1|");
    EXPECT_FALSE(
        std::filesystem::exists(xdg.path() / "spaceshooter-online" / "spaceshooter-online.conf"));
}

TEST(ServerProgram, ProcessesOnOneRedisShareTheBoard) {
    if (!RedisProcess::find_program()) GTEST_SKIP() << "redis-server is not installed";
    RedisProcess redis;
    TempDir xdg;
    const std::string write(44, 'R');
    const std::string read(24, 'd');
    // Both processes get the same store and the same codes, so one URL works on either of them.
    const std::vector<std::string> arguments = {
        "--store",      "redis://127.0.0.1:" + std::to_string(redis.port()),
        "--write-code", write,
        "--read-code",  read,
        "--verify",     "off"};
    ServerProgram first(xdg.path(), arguments);
    ServerProgram second(xdg.path(), arguments);
    ASSERT_EQ(first.get("/lb/" + write + "/add/via-first/10")->status, 200);
    ASSERT_EQ(second.get("/lb/" + write + "/add/via-second/20")->status, 200);
    // The score of 20 leads the 10, and it is the first process that must list it although the
    // second one took it.
    const std::string expected_start = "via-second|20|1|";
    EXPECT_EQ(first.get("/lb/" + read + "/pipe/")->body.substr(0, expected_start.size()),
              expected_start);
    EXPECT_EQ(first.get("/lb/" + read + "/pipe/")->body,
              second.get("/lb/" + read + "/pipe/")->body);
}

TEST(ServerProgram, ANewServerTakesOnlyVerifiedScoresUnlessToldOtherwise) {
    TempDir xdg;
    const std::string write(44, 'V');
    const std::vector<std::string> codes = {"--write-code", write, "--read-code",
                                            std::string(24, 'e')};
    // No --verify option here: this server shows the default.
    ServerProgram verified(xdg.path(), codes);
    const httplib::Result add = verified.get("/lb/" + write + "/add/x/1");
    ASSERT_TRUE(add);
    EXPECT_EQ(add->status, 422);
    EXPECT_EQ(add->body, "no verified run of this name reaches this score: upload the run first\n");

    std::vector<std::string> open = codes;
    // The second server runs while the first is still up, so it gets a database file of its own.
    open.insert(open.end(),
                {"--verify", "off", "--store", "sqlite:" + (xdg.path() / "open.db").string()});
    ServerProgram unverified(xdg.path(), open);
    EXPECT_EQ(unverified.get("/lb/" + write + "/add/x/1")->status, 200);
}

}  // namespace
}  // namespace online::test
