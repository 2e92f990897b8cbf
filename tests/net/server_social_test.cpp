// The social network on our online server: what the login and graph requests send, and how
// their answers are read. The transport is scripted, so nothing leaves the test.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/net/scripted_http.h"
#include "platform/social/graph_json.h"
#include "platform/social/server_social.h"

namespace {

class ServerSocialTest : public ::testing::Test {
protected:
    void SetUp() override {
        net::SetCurrent(&http);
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
    EXPECT_EQ(req.url.find(secret), std::string::npos);

    // The secret is kept for the next start, readable by the user only.
    struct stat st {};
    ASSERT_EQ(::stat(options.secretFile.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    social::ServerSocial again(options);
    social::LoginResult ignored;
    LogIn(again, ignored);
    EXPECT_EQ(nlohmann::json::parse(http.sentRequests()[1].body)["secret"], secret);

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
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[1].url, "http://online.test/social/42?fields=id,first_name");
    EXPECT_EQ(sent[2].url, "http://online.test/social/42/picture?type=square&height=128&width=128");
    EXPECT_EQ(sent[1].headers,
              (std::vector<std::pair<std::string, std::string>>{{"Authorization", "Bearer tok9"}}));
    EXPECT_EQ(sent[1].url.find("tok9"), std::string::npos);

    http.ReplyOldest(true, R"({"id":"42","first_name":"Bo"})");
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

TEST(GraphJson, MembersBecomeTexts) {
    auto fields = social::ParseResultDictionary(R"({"id":"1","n":3,"ok":true,"o":{"a":1}})");
    ASSERT_TRUE(fields);
    EXPECT_EQ(fields->at("id"), "1");
    EXPECT_EQ(fields->at("n"), "3");
    EXPECT_EQ(fields->at("ok"), "true");
    EXPECT_EQ(fields->at("o"), R"({"a":1})");
    EXPECT_FALSE(social::ParseResultDictionary("[1]"));
    EXPECT_FALSE(social::ParseResultDictionary("{"));
}

}  // namespace
