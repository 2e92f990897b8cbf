// The social network on our online server: what the login and graph requests send, and how
// their answers are read. The transport is scripted, so nothing leaves the test.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/net/scripted_http.h"
#include "platform/social/graph_json.h"
#include "platform/social/login_prompt.h"
#include "platform/social/server_social.h"

namespace {

// Runs the login and graph requests against the scripted transport and checks both what is sent
// and what is made of the answers. A test usually starts a login, attaches an answer with
// ReplyOldest and calls Poll; only then do the result and the token change. Graph requests follow
// a login because they carry its token. A second fixture adds a fake name dialog and a file for
// the name that worked. The remaining tests call the JSON, PNG and UTF-8 helpers directly, without
// a transport.
class ServerSocialTest : public ::testing::Test {
protected:
    void SetUp() override {
        net::SetCurrent(&http);
        // The process id keeps test processes that run side by side out of each other's files.
        dir = std::filesystem::temp_directory_path() /
              ("server_social_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        options.baseUrl = "http://online.test";
        options.displayName = "Ann";
        options.secretFile = dir / "device_secret";
    }
    void TearDown() override {
        net::SetCurrent(nullptr);
        std::filesystem::remove_all(dir);
    }

    void LogIn(social::ServerSocial& s, social::LoginResult& result) {
        // The callback writes through a reference, so the caller's result must live until the
        // answer has been polled.
        s.LogInWithReadPermissions({"public_profile", "email"},
                                   [&result](const social::LoginResult& r) { result = r; });
    }

    net::ScriptedHttp http;
    std::filesystem::path dir;
    social::ServerSocialOptions options;
};

TEST_F(ServerSocialTest, LoginSendsNameAndDeviceSecretInTheBody) {
    social::ServerSocial s(options);
    social::LoginResult result;
    // A mark the callback must overwrite. Without it the later check for an empty error would also
    // pass if the callback never ran.
    result.error = "not called";
    LogIn(s, result);
    ASSERT_EQ(http.sentRequests().size(), 1u);
    const net::Request& req = http.sentRequests()[0];
    EXPECT_EQ(req.method, "POST");
    EXPECT_EQ(req.url, "http://online.test/social/login");
    auto body = nlohmann::json::parse(req.body);
    EXPECT_EQ(body["name"], "Ann");
    EXPECT_EQ(body["permissions"], nlohmann::json({"public_profile", "email"}));
    std::string secret = body["secret"];
    EXPECT_GE(secret.size(), 32u);
    // The secret belongs in the body alone, never in the address.
    EXPECT_EQ(req.url.find(secret), std::string::npos);

    // The secret is kept for the next start, readable by the user only.
    struct stat st {};
    ASSERT_EQ(::stat(options.secretFile.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // A second object with the same options stands for the next program start: it must read the
    // secret back from the file, not make a new one.
    social::ServerSocial again(options);
    social::LoginResult ignored;
    LogIn(again, ignored);
    EXPECT_EQ(nlohmann::json::parse(http.sentRequests()[1].body)["secret"], secret);

    // The oldest waiting request is the login of s. The one from again gets no answer in this
    // test.
    http.ReplyOldest(true, R"({"user_id":"123456789012345","first_name":"Ann",
        "access_token":"abc123","granted_permissions":["public_profile","email"]})");
    EXPECT_FALSE(s.IsLoggedIn());
    http.Poll();
    EXPECT_EQ(result.error, "");
    ASSERT_TRUE(s.IsLoggedIn());
    EXPECT_EQ(s.CurrentAccessToken()->userId, "123456789012345");
    EXPECT_EQ(s.CurrentAccessToken()->permissions,
              (std::vector<std::string>{"public_profile", "email"}));
}

TEST_F(ServerSocialTest, AFailedOrUnreadableLoginLeavesNoToken) {
    // Three ways to fail: the transport reports an error, the JSON is valid but has no user or
    // token, and the answer is not JSON at all. Each must set an error and leave no token.
    for (auto [ok, answer] :
         {std::pair{false, "HTTP/1.1 403"}, std::pair{true, "{}"}, std::pair{true, "not json"}}) {
        social::ServerSocial s(options);
        social::LoginResult result;
        LogIn(s, result);
        http.ReplyOldest(ok, answer);
        http.Poll();
        EXPECT_NE(result.error, "") << answer;
        EXPECT_FALSE(s.IsLoggedIn());
        EXPECT_FALSE(s.CurrentAccessToken());
    }
}

TEST_F(ServerSocialTest, GraphRequestsCarryTheTokenInAHeader) {
    social::ServerSocial s(options);
    social::LoginResult login;
    LogIn(s, login);
    http.ReplyOldest(true, R"({"user_id":"42","access_token":"tok9","granted_permissions":[]})");
    http.Poll();

    social::GraphResult name, picture, failed;
    s.GraphRequest("/42?fields=id,first_name", [&](const social::GraphResult& r) { name = r; });
    s.GraphRequest("/42/picture?type=square&height=128&width=128",
                   [&](const social::GraphResult& r) { picture = r; });
    s.GraphRequest("/7?fields=id,first_name", [&](const social::GraphResult& r) { failed = r; });
    const auto& sent = http.sentRequests();
    // The login is request 0, so the graph requests are 1 to 3.
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[1].url, "http://online.test/social/42?fields=id,first_name");
    EXPECT_EQ(sent[2].url, "http://online.test/social/42/picture?type=square&height=128&width=128");
    EXPECT_EQ(sent[1].headers,
              (std::vector<std::pair<std::string, std::string>>{{"Authorization", "Bearer tok9"}}));
    EXPECT_EQ(sent[1].url.find("tok9"), std::string::npos);

    http.ReplyOldest(true, R"({"id":"42","first_name":"Bo"})");
    // The length 24 is given because the bytes contain zeros, at which a plain C string would end.
    // The last eight are width and height, high byte first: 00 00 00 80 is 128 and 00 00 00 40 is
    // 64. The request asked for 128 by 128, so a height of 64 shows that the size is read from the
    // answer.
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x80\0\0\0\x40", 24);
    http.ReplyOldest(true, png);
    http.ReplyOldest(false, "HTTP/1.1 404");
    http.Poll();
    EXPECT_TRUE(name.ok());
    EXPECT_EQ(name.fields.at("first_name"), "Bo");
    ASSERT_TRUE(picture.picture);
    EXPECT_EQ(picture.picture->width, 128);
    EXPECT_EQ(picture.picture->height, 64);
    EXPECT_FALSE(failed.ok());
    EXPECT_TRUE(failed.fields.empty());
}

// A login dialog that records what it was asked, and answers when the test says.
class FakePrompt final : public social::LoginPrompt {
public:
    // Only stores the callback, so the test decides when the player answers. A repeated question
    // replaces the callback of the one before.
    void AskDisplayName(const std::string& typed, social::NameProblem problem,
                        std::function<void(std::optional<std::string>)> answer) override {
        ++asked;
        lastTyped = typed;
        lastProblem = problem;
        this->answer = std::move(answer);
        open = true;
    }
    void CloseLoginDialog() override { open = false; }
    void Answer(std::optional<std::string> name) {
        // Calls a copy, because the callback may lead to AskDisplayName again, which would
        // overwrite the member while it is still running.
        auto a = answer;
        a(std::move(name));
    }
    int asked = 0;
    bool open = false;
    std::string lastTyped;
    social::NameProblem lastProblem = social::NameProblem::None;
    std::function<void(std::optional<std::string>)> answer;
};

// Adds the name file and the fake prompt to the options. With these a first login asks for a name,
// even though the base fixture has set displayName.
class ServerSocialDialogTest : public ServerSocialTest {
protected:
    void SetUp() override {
        ServerSocialTest::SetUp();
        options.nameFile = dir / "social_name";
        social::SetLoginPrompt(&prompt);
    }
    void TearDown() override {
        // The prompt is a member of this fixture, so it is uninstalled before the fixture is
        // destroyed.
        social::SetLoginPrompt(nullptr);
        ServerSocialTest::TearDown();
    }
    std::string SentName(size_t i) {
        // at() throws on an index that was never sent, which fails the test instead of reading
        // past the end.
        return nlohmann::json::parse(http.sentRequests().at(i).body)["name"];
    }
    static constexpr const char* kOk =
        R"({"user_id":"123456789012345","access_token":"t0k","granted_permissions":[]})";
    FakePrompt prompt;
};

TEST_F(ServerSocialDialogTest, TheFirstLoginAsksForANameUntilTheServerTakesOne) {
    social::ServerSocial s(options);
    social::LoginResult result;
    result.error = "not called";
    LogIn(s, result);
    EXPECT_EQ(prompt.asked, 1);
    EXPECT_EQ(prompt.lastProblem, social::NameProblem::None);
    EXPECT_TRUE(http.sentRequests().empty());

    prompt.Answer("Ann");
    ASSERT_EQ(http.sentRequests().size(), 1u);
    EXPECT_EQ(SentName(0), "Ann");
    http.ReplyOldest(false, "HTTP/1.1 403");
    http.Poll();
    EXPECT_EQ(prompt.asked, 2);  // the dialog stays, saying why
    EXPECT_EQ(prompt.lastProblem, social::NameProblem::Taken);
    EXPECT_EQ(prompt.lastTyped, "Ann");
    // The caller hears nothing while the dialog is still open; a refused name only leads to
    // another question.
    EXPECT_EQ(result.error, "not called");

    prompt.Answer("Ann B");
    http.ReplyOldest(false, "Couldn't connect to server");
    http.Poll();
    EXPECT_EQ(prompt.lastProblem, social::NameProblem::Unreachable);
    prompt.Answer("Ann B");
    http.ReplyOldest(false, "HTTP/1.1 400");
    http.Poll();
    // The status picks the reason shown: 403 is Taken, 400 is Refused, 429 is TooManyTries, and a
    // failure without a status is Unreachable.
    EXPECT_EQ(prompt.lastProblem, social::NameProblem::Refused);
    // The server paces wrong tries at a taken name: the player is told to wait, not that the
    // server is gone.
    prompt.Answer("Ann B");
    http.ReplyOldest(false, "HTTP/1.1 429");
    http.Poll();
    EXPECT_EQ(prompt.lastProblem, social::NameProblem::TooManyTries);

    prompt.Answer("Ann C");
    http.ReplyOldest(true, kOk);
    http.Poll();
    EXPECT_FALSE(prompt.open);
    EXPECT_EQ(result.error, "");
    EXPECT_FALSE(result.cancelled);
    EXPECT_TRUE(s.IsLoggedIn());

    // The name that worked is kept for the next program run, which logs in without asking.
    social::ServerSocial next(options);
    social::LoginResult again;
    LogIn(next, again);
    // Still five questions: the first one and one after each of the four failed tries.
    EXPECT_EQ(prompt.asked, 5);
    // Five logins came from the dialog and the sixth from the kept name, so its index is 5.
    ASSERT_EQ(http.sentRequests().size(), 6u);
    EXPECT_EQ(SentName(5), "Ann C");
    // A silent login that cannot reach the server fails without a dialog.
    http.ReplyOldest(false, "Couldn't connect to server");
    http.Poll();
    EXPECT_EQ(prompt.asked, 5);
    EXPECT_NE(again.error, "");
}

TEST_F(ServerSocialDialogTest, CancelGivesUpEvenWhileTheServerAnswers) {
    social::ServerSocial s(options);
    social::LoginResult result;
    LogIn(s, result);
    // An empty optional is the Cancel button. No name was given yet, so no request may leave.
    prompt.Answer(std::nullopt);
    EXPECT_TRUE(result.cancelled);
    EXPECT_TRUE(http.sentRequests().empty());

    social::LoginResult second;
    LogIn(s, second);
    prompt.Answer("Bo");
    prompt.Answer(std::nullopt);  // Cancel pressed while the login is on its way
    EXPECT_TRUE(second.cancelled);
    http.ReplyOldest(true, kOk);  // the late answer changes nothing
    http.Poll();
    EXPECT_FALSE(s.IsLoggedIn());
    // A name is kept only after a login that worked, so the cancelled one must leave no file.
    EXPECT_FALSE(std::filesystem::exists(options.nameFile));
}

TEST_F(ServerSocialDialogTest, ASecondLoginReplacesTheFirst) {
    social::ServerSocial s(options);
    social::LoginResult first, second;
    LogIn(s, first);
    // Copied now, because the second login's question overwrites prompt.answer.
    auto stale = prompt.answer;
    LogIn(s, second);
    // The first login's cancellation is checked after s.Poll, so this test does not require it to
    // be told any earlier.
    s.Poll();
    EXPECT_TRUE(first.cancelled);
    stale("Old");  // the first dialog's answer is ignored
    EXPECT_TRUE(http.sentRequests().empty());
    prompt.Answer("New");
    ASSERT_EQ(http.sentRequests().size(), 1u);
    EXPECT_EQ(SentName(0), "New");
}

TEST(GraphJson, MembersBecomeTexts) {
    auto fields = social::ParseResultDictionary(R"({"id":"1","n":3,"ok":true,"o":{"a":1}})");
    ASSERT_TRUE(fields);
    EXPECT_EQ(fields->at("id"), "1");
    // Values that are not strings become their JSON text: the number 3 gives "3", and the object
    // below keeps its braces.
    EXPECT_EQ(fields->at("n"), "3");
    EXPECT_EQ(fields->at("ok"), "true");
    EXPECT_EQ(fields->at("o"), R"({"a":1})");
    // The result must be an object, so a valid array is refused just like the unfinished text
    // below it.
    EXPECT_FALSE(social::ParseResultDictionary("[1]"));
    EXPECT_FALSE(social::ParseResultDictionary("{"));
}

TEST_F(ServerSocialTest, AnUnusableLoginNameOrSecretFallsBackInsteadOfEndingTheGame) {
    // The login name from the environment may be any bytes; the server takes 64 of UTF-8.
    const char* saved = std::getenv("USER");
    // Copied into a string, because setenv may invalidate the pointer getenv returned.
    const std::string savedUser = saved ? saved : "";
    // Bytes that are not UTF-8, 100 bytes where 64 are allowed, and a control character: each one
    // must give way to the name "Pilot".
    for (const std::string& user :
         {std::string("\xff\xfe"), std::string(100, 'a'), std::string("a\tb")}) {
        ::setenv("USER", user.c_str(), 1);
        // With no display name set, the login name from USER is tried.
        options.displayName.clear();
        social::ServerSocial s(options);
        social::LoginResult result;
        LogIn(s, result);
        EXPECT_EQ(nlohmann::json::parse(http.sentRequests().back().body)["name"], "Pilot");
    }
    if (saved) ::setenv("USER", savedUser.c_str(), 1);

    // A kept secret that is not what the game writes is not sent; a fresh one is.
    std::filesystem::create_directories(dir);
    // The first is long enough but not text, the second is too short, and the third has 51
    // characters with a space among them.
    for (const std::string& kept : {std::string(40, '\xff'), std::string("short"),
                                    std::string(40, 'a') + " " + std::string(10, 'b')}) {
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before the login reads it.
        std::ofstream(options.secretFile, std::ios::binary | std::ios::trunc) << kept;
        social::ServerSocial s(options);
        social::LoginResult result;
        LogIn(s, result);
        const std::string secret = nlohmann::json::parse(http.sentRequests().back().body)["secret"];
        EXPECT_EQ(secret.size(), 64u);
        EXPECT_EQ(secret.find_first_not_of("0123456789abcdef"), std::string::npos);
    }
}

TEST_F(ServerSocialTest, ATokenThatCouldBreakAHeaderIsRefused) {
    // The doubled backslashes reach the JSON parser as escapes, so the answers are valid JSON and
    // the line break, the zero byte and the accented letters appear only after decoding. The check
    // must therefore look at the decoded token. The second case holds a plain space.
    for (const char* token :
         {"abc\\r\\nX-Injected: 1", "abc def", "abc\\u0000d", "\\u00e9t\\u00e9"}) {
        social::ServerSocial s(options);
        social::LoginResult result;
        LogIn(s, result);
        http.ReplyOldest(true, std::string(R"({"user_id":"42","access_token":")") + token + "\"}");
        http.Poll();
        EXPECT_NE(result.error, "") << token;
        EXPECT_FALSE(s.IsLoggedIn()) << token;
    }
}

// The transport holds each answer to its request's limit (tests/net/curl_http_test.cpp).
TEST_F(ServerSocialTest, AnswersAreHeldToTheirLimits) {
    social::ServerSocial s(options);
    social::LoginResult login;
    LogIn(s, login);
    EXPECT_EQ(http.sentRequests().back().maxResponseBytes, 256u * 1024u);
    http.ReplyOldest(true, R"({"user_id":"42","access_token":"tok9"})");
    http.Poll();
    social::GraphResult name, picture;
    s.GraphRequest("/42?fields=id", [&](const social::GraphResult& r) { name = r; });
    EXPECT_EQ(http.sentRequests().back().maxResponseBytes, 256u * 1024u);
    s.GraphRequest("/42/picture", [&](const social::GraphResult& r) { picture = r; });
    // Pictures get 2 MiB, where the login and the other graph request get 256 KiB.
    EXPECT_EQ(http.sentRequests().back().maxResponseBytes, 2u * 1024u * 1024u);
}

TEST(PictureFromPng, SizesAreCheckedBeforeUse) {
    // Builds the first 24 bytes of a PNG: signature, chunk length, chunk name, width and height.
    const auto png = [](uint32_t chunkLength, uint32_t width, uint32_t height) {
        std::string bytes("\x89PNG\r\n\x1a\n", 8);
        for (uint32_t v : {chunkLength, 0u, width, height}) {
            // The 0 in the list marks the place of the chunk name. It is recognised at 12 bytes,
            // after the 8 of the signature and the 4 of the length. A width or height of 0 comes
            // later, at 16 or 20 bytes, and is written as a number.
            if (v == 0u && bytes.size() == 12) {
                bytes += "IHDR";
                continue;
            }
            // Numbers go high byte first, as PNG stores them: 128 becomes 00 00 00 80.
            for (int shift = 24; shift >= 0; shift -= 8)
                bytes += static_cast<char>((v >> shift) & 0xFF);
        }
        return bytes;
    };
    ASSERT_TRUE(social::PictureFromPng(png(13, 128, 64)));
    // 4096 is the largest width accepted; 4097 is refused below.
    EXPECT_EQ(social::PictureFromPng(png(13, 4096, 1))->width, 4096);
    EXPECT_FALSE(social::PictureFromPng(png(13, 0, 64)));
    EXPECT_FALSE(social::PictureFromPng(png(13, 128, 0)));
    EXPECT_FALSE(social::PictureFromPng(png(13, 4097, 64)));
    EXPECT_FALSE(social::PictureFromPng(png(13, 0x80000000u, 64)));  // would be negative as int
    EXPECT_FALSE(social::PictureFromPng(png(12, 128, 64)));          // not a real header chunk
}

TEST(GraphJson, DeeplyNestedAnswersAreRefusedUnread) {
    const std::string deep = "{\"a\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
    EXPECT_FALSE(social::ParseResultDictionary(deep));
    // With the outer object this is 61 levels, which must still be read.
    const std::string fine = "{\"a\":" + std::string(60, '[') + std::string(60, ']') + "}";
    EXPECT_TRUE(social::ParseResultDictionary(fine));
    // Brackets inside a string are text and must not count as nesting.
    EXPECT_TRUE(social::ParseResultDictionary(
        R"({"a":"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["})"));
}

TEST(GraphJson, Utf8IsCheckedStrictly) {
    // Holds a two-byte and a four-byte character, both well formed.
    EXPECT_TRUE(social::IsUtf8("Zo\xc3\xab \xf0\x9f\x9a\x80"));
    // In order: a byte that UTF-8 never uses, a lead byte alone, a slash spelled in two bytes
    // instead of one, a surrogate (U+D800), a value above the last code point (U+110000), and a
    // three-byte character cut after two.
    for (const char* bad :
         {"\xff", "\xc3", "\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80", "a\xe2\x82"})
        EXPECT_FALSE(social::IsUtf8(bad)) << bad;
}

}  // namespace
