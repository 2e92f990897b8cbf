// Login, profile and avatar requests of the social identity service, on both backends.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>

#include "social/login.h"
#include "support/png_reader.h"
#include "support/raw_client.h"
#include "support/test_server.h"

namespace online::test {
namespace {

using nlohmann::json;

// A valid secret of 24 characters, used wherever a test is not about the secret itself.
constexpr const char* kSecret = "device-secret-0123456789";

class SocialTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        if (const std::string why = BackendHost::unavailable_reason(GetParam()); !why.empty()) {
            GTEST_SKIP() << why;
        }
        host_ = std::make_unique<BackendHost>(GetParam());
        server_ = std::make_unique<TestServer>(*host_, options());
    }

    virtual TestServerOptions options() const { return {}; }

    // Takes the body as plain text, so that tests can also send what is not valid JSON.
    httplib::Result post_login(const std::string& body) const {
        return server_->client().Post("/social/login", body, "application/json");
    }

    // Logs in and returns the answer, failing the test unless it is a 200.
    json login(const std::string& name, const std::string& secret = kSecret,
               const json& permissions = json::array({"public_profile", "email",
                                                      "user_friends"})) const {
        const httplib::Result answer = post_login(
            json{{"name", name}, {"secret", secret}, {"permissions", permissions}}.dump());
        EXPECT_TRUE(answer);
        // The ASSERT macros work only in functions that return nothing, so this leaves by hand
        // before the missing answer is used.
        if (!answer) return json::object();
        EXPECT_EQ(answer->status, 200) << answer->body;
        // Parses without exceptions: a broken body gives a discarded value, and the caller's
        // checks fail instead.
        return json::parse(answer->body, nullptr, false);
    }

    // The path starts with a user id and may bring its own query, as in "123?fields=id".
    httplib::Result graph(const std::string& path, const std::string& token) const {
        return server_->get("/social/" + path, {{"Authorization", "Bearer " + token}});
    }

    std::unique_ptr<BackendHost> host_;
    std::unique_ptr<TestServer> server_;
};

TEST_P(SocialTest, LoginCreatesAStableAccount) {
    const json first = login("Zo\xc3\xab");
    const std::string id = first["user_id"];
    // Fifteen digits with no leading zero, so the id keeps its length when read as a number.
    EXPECT_TRUE(std::regex_match(id, std::regex("[1-9][0-9]{14}"))) << id;
    EXPECT_TRUE(
        std::regex_match(first["access_token"].get<std::string>(), std::regex("[0-9a-f]{64}")));
    EXPECT_EQ(first["token_type"], "bearer");
    EXPECT_EQ(first["first_name"], "Zo\xc3\xab");
    // The test server's clock stands at 1,700,000,000, and the default lifetime of an hour is
    // added to it.
    EXPECT_EQ(first["expires_at"], 1'700'000'000 + 3600);
    EXPECT_EQ(first["granted_permissions"],
              json::array({"public_profile", "email", "user_friends"}));
    EXPECT_EQ(first["declined_permissions"], json::array());

    const json again = login("Zo\xc3\xab");
    EXPECT_EQ(again["user_id"], id);
    // The account stays the same, but each login hands out a new token.
    EXPECT_NE(again["access_token"], first["access_token"]);

    // After a restart, the same id can only come from the store. The plain "Zoe" below is another
    // account: accents are not folded away.
    server_->restart();
    EXPECT_EQ(login("Zo\xc3\xab")["user_id"], id);
    EXPECT_NE(login("Zoe")["user_id"], id);
}

TEST_P(SocialTest, RefusesTheWrongSecretForATakenName) {
    const std::string id = login("ann")["user_id"];
    // A name belongs to the secret it was first used with, so this must neither log in nor open a
    // second account.
    const httplib::Result answer =
        post_login(json{{"name", "ann"}, {"secret", "another-device-secret"}}.dump());
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 403);
    EXPECT_EQ(answer->body.find("access_token"), std::string::npos);
    EXPECT_EQ(login("ann")["user_id"], id);  // the account is untouched
}

TEST_P(SocialTest, GrantsTheKnownPermissionsThatWereAsked) {
    const json none = login("p1", kSecret, json::array());
    // The public profile is granted even to a login that asks for nothing.
    EXPECT_EQ(none["granted_permissions"], json::array({"public_profile"}));
    const json some = login("p1", kSecret, json::array({"email", "bogus", "email"}));
    // The permission asked for twice is listed once, and the unknown one is declined without
    // failing the login.
    EXPECT_EQ(some["granted_permissions"], json::array({"public_profile", "email"}));
    EXPECT_EQ(some["declined_permissions"], json::array({"bogus"}));
}

TEST_P(SocialTest, RefusesMalformedLogins) {
    const std::vector<std::string> bodies = {
        "",
        "not json",
        "[]",
        R"({"name": 1, "secret": "device-secret-0123456789"})",
        R"({"name": "a"})",
        R"({"secret": "device-secret-0123456789"})",
        R"({"name": "a", "secret": "short"})",
        json{{"name", "a"}, {"secret", std::string(257, 's')}}.dump(),
        json{{"name", ""}, {"secret", kSecret}}.dump(),
        json{{"name", std::string(33, 'n')}, {"secret", kSecret}}.dump(),
        json{{"name", "\xe2\x80\x8b\t "}, {"secret", kSecret}}.dump(),  // nothing visible
        R"({"name": "a", "secret": "device-secret-0123456789", "permissions": "email"})",
        R"({"name": "a", "secret": "device-secret-0123456789", "permissions": [1]})",
        "{\"name\": \"\xff\", \"secret\": \"device-secret-0123456789\"}",
    };
    for (const std::string& body : bodies) {
        SCOPED_TRACE(body);
        const httplib::Result answer = post_login(body);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 400);
        EXPECT_TRUE(json::parse(answer->body, nullptr, false).contains("error")) << answer->body;
    }
    const httplib::Result get = server_->get("/social/login");
    ASSERT_TRUE(get);
    EXPECT_EQ(get->status, 405);
    EXPECT_EQ(get->get_header_value("Allow"), "POST");
}

TEST_P(SocialTest, ProfileRequestAnswersIdAndFirstName) {
    const json me = login("Player One");
    // A second user with another secret, so the requests below use one player's token to read
    // another's profile.
    const json other = login("Zo\xc3\xab", "zoe-device-secret-123");
    const std::string token = me["access_token"];
    const std::string other_id = other["user_id"];

    const httplib::Result answer = graph(other_id + "?fields=id,first_name", token);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(answer->get_header_value("Content-Type"), "application/json");
    // The extra parentheses keep the macro from taking the commas inside the braces for its own.
    // Comparing whole objects also catches a field too many.
    EXPECT_EQ(json::parse(answer->body), (json{{"id", other_id}, {"first_name", "Zo\xc3\xab"}}));

    const httplib::Result name_only = graph(other_id + "?fields=first_name", token);
    ASSERT_TRUE(name_only);
    EXPECT_EQ(json::parse(name_only->body), (json{{"first_name", "Zo\xc3\xab"}}));

    // Unknown fields and parameters are errors in the request, 400, while a path or user that
    // doesn't exist gives 404.
    const std::vector<std::pair<std::string, int>> refused = {
        {other_id + "?fields=id,email", 400},
        {other_id + "?limit=1", 400},
        {other_id + "/friends", 404},
        {"12x?fields=id", 404},
        {"999999999999999?fields=id,first_name", 404},  // nobody has this id
    };
    for (const auto& [path, status] : refused) {
        SCOPED_TRACE(path);
        const httplib::Result bad = graph(path, token);
        ASSERT_TRUE(bad);
        EXPECT_EQ(bad->status, status);
    }
}

TEST_P(SocialTest, GraphRequestsNeedAValidToken) {
    const json me = login("tokened");
    const std::string id = me["user_id"];
    const std::string token = me["access_token"];
    const std::string path = "/social/" + id + "?fields=id,first_name";
    // No header at all, a scheme without a token, an unknown token, a real one short of its first
    // character, and a real one under the wrong scheme.
    const std::vector<httplib::Headers> refused = {
        {},
        {{"Authorization", "Bearer"}},
        {{"Authorization", "Bearer " + std::string(64, '0')}},
        {{"Authorization", "Bearer " + token.substr(1)}},
        {{"Authorization", "Basic " + token}},
    };
    for (const httplib::Headers& headers : refused) {
        const httplib::Result answer = server_->get(path, headers);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 401);
        // HTTP requires this header with a 401, to tell the client how to authenticate.
        EXPECT_TRUE(answer->has_header("WWW-Authenticate"));
    }
    // The token goes in the header only, not in the address (where logs would catch it).
    const httplib::Result in_query = server_->get(path + "&access_token=" + token);
    ASSERT_TRUE(in_query);
    EXPECT_EQ(in_query->status, 401);

    // The name of the scheme is not case-sensitive in HTTP, unlike the path and its fields.
    const httplib::Result lower_case = server_->get(path, {{"Authorization", "bearer " + token}});
    ASSERT_TRUE(lower_case);
    EXPECT_EQ(lower_case->status, 200);
}

TEST_P(SocialTest, TokensExpireAfterTheirLifetime) {
    const json me = login("expiring");
    const std::string path = std::string(me["user_id"]) + "?fields=id,first_name";
    const std::string token = me["access_token"];

    server_->restart();  // tokens are stored, not kept in memory
    // One second before the end of the 3,600 the token still works; the step of 1 second below
    // reaches expires_at exactly, and there it is already refused.
    server_->advance_clock(std::chrono::seconds(3599));
    ASSERT_TRUE(graph(path, token));
    EXPECT_EQ(graph(path, token)->status, 200);
    server_->advance_clock(std::chrono::seconds(1));
    EXPECT_EQ(graph(path, token)->status, 401);
    // The new token counts its hour from the moved clock, so an expired one costs only another
    // login.
    EXPECT_EQ(graph(path, login("expiring")["access_token"])->status, 200);  // log in anew
}

// Nothing about the image needs to be stored: it has to come out the same, byte for byte, whenever
// it is asked for.
TEST_P(SocialTest, PictureIsTheSame128PixelPngEveryTime) {
    const json me = login("pictured");
    const json other = login("someone else");
    const std::string token = me["access_token"];
    const std::string picture = "/picture?type=square&height=128&width=128";

    const httplib::Result answer = graph(std::string(me["user_id"]) + picture, token);
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->status, 200);
    EXPECT_EQ(answer->get_header_value("Content-Type"), "image/png");
    const DecodedPng png = decode_png(answer->body);
    EXPECT_EQ(png.width, 128u);
    EXPECT_EQ(png.height, 128u);
    EXPECT_EQ(png.bit_depth, 8);
    // Type 2 is plain RGB without a palette or transparency, hence three bytes a pixel in the size
    // check below.
    EXPECT_EQ(png.colour_type, 2);
    ASSERT_EQ(png.pixels.size(), 128u * 128u * 3u);
    std::set<std::uint32_t> colours;  // as 0xRRGGBB
    for (std::size_t i = 0; i < png.pixels.size(); i += 3) {
        // Packs a pixel into one number, so that the set counts distinct colours: red 1, green 2
        // and blue 3 give 0x010203.
        colours.insert(std::uint32_t(png.pixels[i]) << 16 | std::uint32_t(png.pixels[i + 1]) << 8 |
                       png.pixels[i + 2]);
    }
    EXPECT_EQ(colours.size(), 2u);  // a pattern in one colour on a light ground

    server_->restart();
    EXPECT_EQ(graph(std::string(me["user_id"]) + picture, token)->body, answer->body);
    EXPECT_NE(graph(std::string(other["user_id"]) + picture, token)->body, answer->body);

    // Only the one query the game uses is accepted; other sizes, missing parts and extra
    // parameters are refused.
    for (const char* query : {"?type=square&height=64&width=64", "?type=large",
                              "?type=square&height=128&width=128&x=1"}) {
        EXPECT_EQ(graph(std::string(me["user_id"]) + "/picture" + query, token)->status, 400)
            << query;
    }
    // A picture could be drawn for any number, so this shows that the account is looked up first.
    EXPECT_EQ(graph("123456789012345" + picture, token)->status, 404);
}

// Names that look the same on screen are one name: another device that types "Alice" with an
// invisible character, another script's look-alike letter or other letter case gets the answer
// of a taken name, and the owner's device gets its own account whichever of them it types.
TEST_P(SocialTest, NamesThatLookAlikeAreOneName) {
    const json alice = login("Alice");
    const std::string id = alice["user_id"];
    struct Case {
        std::string name;
        int status;  // for another device
    };
    const std::vector<Case> cases = {
        {"Alice\xe2\x80\x8b", 403},  // zero-width space
        {"\xef\xbb\xbf"
         "Alice",
         403},                   // byte order mark
        {"Alice\xc2\xa0", 403},  // no-break space
        {"\xe2\x80\xae"
         "Alice",
         403},                       // right-to-left override
        {"Al\xe2\x80\x8dice", 403},  // zero-width joiner inside
        {" ALICE ", 403},            // case and spaces
        {"\xef\xbc\xa1lice", 403},   // full-width A (NFKC)
        {"Al\nice", 403},            // a control character
        {"\xd0\x90lice", 400},       // Cyrillic A among Latin letters
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const httplib::Result other =
            post_login(json{{"name", c.name}, {"secret", "another-device-secret"}}.dump());
        ASSERT_TRUE(other);
        EXPECT_EQ(other->status, c.status) << other->body;
        if (c.status == 403) {
            EXPECT_NE(other->body.find("wrong device secret for this display name"),
                      std::string::npos);
        }
        if (c.status == 403) {
            const json mine = login(c.name);
            EXPECT_EQ(mine["user_id"], id);
            EXPECT_EQ(mine["first_name"], "Alice");
        }
    }
    // A name all in another script that looks the same: Cyrillic "соре".
    login("cope");
    EXPECT_EQ(post_login(json{{"name", "\xd1\x81\xd0\xbe\xd1\x80\xd0\xb5"},
                              {"secret", "another-device-secret"}}
                             .dump())
                  ->status,
              403);

    // Names are counted in characters, not bytes; words of different scripts are fine.
    const std::string kanji = "\xe6\x97\xa5\xe6\x9c\xac";
    std::string sixteen_times;
    for (int i = 0; i < 16; ++i) sixteen_times += kanji;
    EXPECT_EQ(login(sixteen_times)["first_name"], sixteen_times);  // 32 characters, 96 bytes
    EXPECT_EQ(post_login(json{{"name", sixteen_times + "x"}, {"secret", kSecret}}.dump())->status,
              400);
    EXPECT_EQ(login("Vasya \xd0\x92\xd0\xb0\xd1\x81\xd1\x8f")["first_name"],
              "Vasya \xd0\x92\xd0\xb0\xd1\x81\xd1\x8f");
}

// Accounts made before names had look-alike keys may already look alike; each keeps working
// for its own device, found by its exact name.
TEST_P(SocialTest, AccountsThatAlreadyLookAlikeStayAsTheyAre) {
    {
        const std::unique_ptr<Storage> store = host_->open();
        Account bob;
        bob.id = 111111111111111;
        bob.display_name = "Bob";
        bob.salt = "00";
        bob.secret_hash = "x";
        ASSERT_EQ(store->create_account(bob), CreateOutcome::created);
        bob.id = 222222222222222;
        bob.display_name = "bob";
        ASSERT_EQ(store->create_account(bob), CreateOutcome::created);
    }
    const httplib::Result upper =
        post_login(json{{"name", "Bob"}, {"secret", "another-device-secret"}}.dump());
    ASSERT_TRUE(upper);
    EXPECT_EQ(upper->status, 403);  // judged against Bob's own account, not refused as broken
    // A new account takes the key; a look-alike of it is then refused.
    EXPECT_EQ(login("B0B")["first_name"], "B0B");
    EXPECT_EQ(post_login(json{{"name", "b0b"}, {"secret", "another-device-secret"}}.dump())->status,
              403);
}

class PacedLoginTest : public SocialTest {
protected:
    TestServerOptions options() const override { return paced(); }

    static TestServerOptions paced(int attempts_per_client = 20) {
        TestServerOptions options;
        options.pacing.pace_loopback = true;
        options.pacing.login_attempts_per_client = attempts_per_client;
        return options;
    }

    // Login attempts from `from`, back to back on one connection; the statuses, and the last
    // Retry-After seen.
    struct Attempts {
        std::map<int, int> statuses;
        std::string retry_after;
    };
    static Attempts attempts(const TestServer& via, const char* from,
                             const std::vector<std::string>& names, int rounds,
                             const std::string& secret) {
        RawClient client(via.port(), from);
        Attempts seen;
        for (int round = 0; round < rounds; ++round) {
            for (const std::string& name : names) {
                const auto answer = client.exchange(
                    "POST", "/social/login", json{{"name", name}, {"secret", secret}}.dump());
                ++seen.statuses[answer ? answer->status : 0];
                if (!answer || answer->status != 429) continue;
                const std::size_t at = answer->head.find("Retry-After: ");
                if (at != std::string::npos) {
                    seen.retry_after =
                        answer->head.substr(at + 13, answer->head.find('\r', at) - at - 13);
                }
            }
        }
        return seen;
    }
};

// Guessing the secret of one name from one address: of 1,500 guesses, five are judged, then
// the pair waits a minute, then two, ...; the name's owner elsewhere logs in all along.
TEST_P(PacedLoginTest, GuessesAtANameArePausedWhileItsOwnerLogsInElsewhere) {
    const std::string owner_secret = "the-owners-own-device-secret";
    const std::string id = login("Carol", owner_secret)["user_id"];

    Attempts guesses = attempts(*server_, "127.0.0.9", {"Carol"}, 1500, "a-guessed-secret-000");
    EXPECT_EQ(guesses.statuses[403], 5);  // judged
    EXPECT_LE(guesses.statuses[403], 100);
    EXPECT_EQ(guesses.statuses[429], 1495);
    EXPECT_EQ(guesses.retry_after, "60");
    // While paused, even the right secret is not judged from there.
    EXPECT_EQ(attempts(*server_, "127.0.0.9", {"Carol"}, 1, owner_secret).statuses[429], 1);
    EXPECT_EQ(login("Carol", owner_secret)["user_id"], id);  // the owner, on another address

    server_->advance_clock(std::chrono::seconds(61));
    guesses = attempts(*server_, "127.0.0.9", {"Carol"}, 10, "a-guessed-secret-000");
    EXPECT_EQ(guesses.statuses[403], 5);
    EXPECT_EQ(guesses.retry_after, "120");  // the next pause is twice as long

    // The refusals make a line or two of the log, and a count when the minute is written.
    server_->restart();
    std::size_t refusal_lines = 0;
    bool summed_up = false;
    for (const std::string& line : server_->log_lines()) {
        refusal_lines += line.find("/social/login 403 ") != std::string::npos ||
                         line.find("/social/login 429 ") != std::string::npos;
        summed_up |= line.find("client 127.0.0.9: ") != std::string::npos;
    }
    EXPECT_LE(refusal_lines, 2u);
    EXPECT_TRUE(summed_up);
}

// Guessing many names from one address is paused for all names, more loosely.
TEST_P(PacedLoginTest, GuessesAtManyNamesFromOneClientArePausedToo) {
    server_.reset();
    server_ = std::make_unique<TestServer>(*host_, paced(8));
    const std::vector<std::string> names = {"n1", "n2", "n3", "n4", "n5"};
    for (const std::string& name : names) login(name);
    Attempts guesses = attempts(*server_, "127.0.0.10", names, 4, "a-guessed-secret-000");
    EXPECT_EQ(guesses.statuses[403], 8);
    EXPECT_EQ(guesses.statuses[429], 12);
    // Logins that succeed count nothing against their client.
    EXPECT_EQ(attempts(*server_, "127.0.0.11", names, 3, kSecret).statuses[200], 15);
}

TEST_P(PacedLoginTest, ServersOnOneRedisPauseAGuesserTogether) {
    if (GetParam() != Backend::redis) GTEST_SKIP() << "a SQLite store is served by one server";
    login("Dave");
    TestServer second(*host_, paced());
    int judged = 0;
    for (int round = 0; round < 20; ++round) {
        const TestServer& via = round % 2 ? second : *server_;
        judged += attempts(via, "127.0.0.12", {"Dave"}, 1, "a-guessed-secret-000").statuses[403];
    }
    EXPECT_EQ(judged, 5);
}

// Gives each run a readable name in place of an index. GoogleTest requires these names to be
// unique and made of letters, digits and underscores.
std::string backend_label(const ::testing::TestParamInfo<Backend>& info) {
    return backend_name(info.param);
}

INSTANTIATE_TEST_SUITE_P(Backends, SocialTest, ::testing::Values(Backend::sqlite, Backend::redis),
                         backend_label);
INSTANTIATE_TEST_SUITE_P(Backends, PacedLoginTest,
                         ::testing::Values(Backend::sqlite, Backend::redis), backend_label);

}  // namespace
}  // namespace online::test
