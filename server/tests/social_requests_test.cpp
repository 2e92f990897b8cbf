// Login, profile and avatar requests of the social identity service, on both backends.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>

#include "support/png_reader.h"
#include "support/test_server.h"

namespace online::test {
namespace {

using nlohmann::json;

constexpr const char* kSecret = "device-secret-0123456789";

class SocialTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        if (const std::string why = BackendHost::unavailable_reason(GetParam()); !why.empty()) {
            GTEST_SKIP() << why;
        }
        host_ = std::make_unique<BackendHost>(GetParam());
        server_ = std::make_unique<TestServer>(*host_);
    }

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
        if (!answer) return json::object();
        EXPECT_EQ(answer->status, 200) << answer->body;
        return json::parse(answer->body, nullptr, false);
    }

    httplib::Result graph(const std::string& path, const std::string& token) const {
        return server_->get("/social/" + path, {{"Authorization", "Bearer " + token}});
    }

    std::unique_ptr<BackendHost> host_;
    std::unique_ptr<TestServer> server_;
};

TEST_P(SocialTest, LoginCreatesAStableAccount) {
    const json first = login("Zo\xc3\xab");
    const std::string id = first["user_id"];
    EXPECT_TRUE(std::regex_match(id, std::regex("[1-9][0-9]{14}"))) << id;
    EXPECT_TRUE(
        std::regex_match(first["access_token"].get<std::string>(), std::regex("[0-9a-f]{64}")));
    EXPECT_EQ(first["token_type"], "bearer");
    EXPECT_EQ(first["first_name"], "Zo\xc3\xab");
    EXPECT_EQ(first["expires_at"], 1'700'000'000 + 3600);
    EXPECT_EQ(first["granted_permissions"],
              json::array({"public_profile", "email", "user_friends"}));
    EXPECT_EQ(first["declined_permissions"], json::array());

    const json again = login("Zo\xc3\xab");
    EXPECT_EQ(again["user_id"], id);
    EXPECT_NE(again["access_token"], first["access_token"]);

    server_->restart();
    EXPECT_EQ(login("Zo\xc3\xab")["user_id"], id);
    EXPECT_NE(login("Zoe")["user_id"], id);
}

TEST_P(SocialTest, RefusesTheWrongSecretForATakenName) {
    const std::string id = login("ann")["user_id"];
    const httplib::Result answer =
        post_login(json{{"name", "ann"}, {"secret", "another-device-secret"}}.dump());
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 403);
    EXPECT_EQ(answer->body.find("access_token"), std::string::npos);
    EXPECT_EQ(login("ann")["user_id"], id);  // the account is untouched
}

TEST_P(SocialTest, GrantsTheKnownPermissionsThatWereAsked) {
    const json none = login("p1", kSecret, json::array());
    EXPECT_EQ(none["granted_permissions"], json::array({"public_profile"}));
    const json some = login("p1", kSecret, json::array({"email", "bogus", "email"}));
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
    const json other = login("Zo\xc3\xab", "zoe-device-secret-123");
    const std::string token = me["access_token"];
    const std::string other_id = other["user_id"];

    const httplib::Result answer = graph(other_id + "?fields=id,first_name", token);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(answer->get_header_value("Content-Type"), "application/json");
    EXPECT_EQ(json::parse(answer->body), (json{{"id", other_id}, {"first_name", "Zo\xc3\xab"}}));

    const httplib::Result name_only = graph(other_id + "?fields=first_name", token);
    ASSERT_TRUE(name_only);
    EXPECT_EQ(json::parse(name_only->body), (json{{"first_name", "Zo\xc3\xab"}}));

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
        EXPECT_TRUE(answer->has_header("WWW-Authenticate"));
    }
    // The token goes in the header only, not in the address (where logs would catch it).
    const httplib::Result in_query = server_->get(path + "&access_token=" + token);
    ASSERT_TRUE(in_query);
    EXPECT_EQ(in_query->status, 401);

    const httplib::Result lower_case = server_->get(path, {{"Authorization", "bearer " + token}});
    ASSERT_TRUE(lower_case);
    EXPECT_EQ(lower_case->status, 200);
}

TEST_P(SocialTest, TokensExpireAfterTheirLifetime) {
    const json me = login("expiring");
    const std::string path = std::string(me["user_id"]) + "?fields=id,first_name";
    const std::string token = me["access_token"];

    server_->restart();  // tokens are stored, not kept in memory
    server_->advance_clock(std::chrono::seconds(3599));
    ASSERT_TRUE(graph(path, token));
    EXPECT_EQ(graph(path, token)->status, 200);
    server_->advance_clock(std::chrono::seconds(1));
    EXPECT_EQ(graph(path, token)->status, 401);
    EXPECT_EQ(graph(path, login("expiring")["access_token"])->status, 200);  // log in anew
}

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
    EXPECT_EQ(png.colour_type, 2);
    ASSERT_EQ(png.pixels.size(), 128u * 128u * 3u);
    std::set<std::uint32_t> colours;  // as 0xRRGGBB
    for (std::size_t i = 0; i < png.pixels.size(); i += 3) {
        colours.insert(std::uint32_t(png.pixels[i]) << 16 | std::uint32_t(png.pixels[i + 1]) << 8 |
                       png.pixels[i + 2]);
    }
    EXPECT_EQ(colours.size(), 2u);  // a pattern in one colour on a light ground

    server_->restart();
    EXPECT_EQ(graph(std::string(me["user_id"]) + picture, token)->body, answer->body);
    EXPECT_NE(graph(std::string(other["user_id"]) + picture, token)->body, answer->body);

    for (const char* query : {"?type=square&height=64&width=64", "?type=large",
                              "?type=square&height=128&width=128&x=1"}) {
        EXPECT_EQ(graph(std::string(me["user_id"]) + "/picture" + query, token)->status, 400)
            << query;
    }
    EXPECT_EQ(graph("123456789012345" + picture, token)->status, 404);
}

std::string backend_label(const ::testing::TestParamInfo<Backend>& info) {
    return backend_name(info.param);
}

INSTANTIATE_TEST_SUITE_P(Backends, SocialTest, ::testing::Values(Backend::sqlite, Backend::redis),
                         backend_label);

}  // namespace
}  // namespace online::test
