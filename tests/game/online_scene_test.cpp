// The online board's scene with our own social network over a scripted transport: the login
// dialog as the player uses it, what reaches the server and the store, and board answers
// that are too large.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "online/facebook_script.h"
#include "online/leaderboard_database.h"
#include "online/login_dialog.h"
#include "platform/backend/headless/headless_loop.h"
#include "platform/engine/log.h"
#include "platform/input/text_input.h"
#include "platform/net/scripted_http.h"
#include "platform/prefs/current.h"
#include "platform/social/server_social.h"
#include "scenes/online/online_scene.h"

namespace {

constexpr const char* kWrite = "TestBoardWriteCode0123456789abcdefghijklmnop";
constexpr const char* kRead = "0123456789abcdef01234567";
constexpr const char* kLoginOk =
    R"({"user_id":"572184191279190","first_name":"Ann","access_token":"TOKEN0123456789",)"
    R"("granted_permissions":["public_profile","email"]})";

class OnlineSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::ResetPlatformValues();
        engine::World::RegisterScene({"01_MainMenu", 2, BuildOnlineScene});
        dir =
            std::filesystem::temp_directory_path() / ("online_scene_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        LeaderboardDatabase::webURL = "http://board.test/lb/";
        LeaderboardDatabase::privateCode = kWrite;
        LeaderboardDatabase::publicCode = kRead;
        social::ServerSocialOptions o;
        o.baseUrl = "http://board.test";
        o.secretFile = dir / "device_secret";
        o.nameFile = dir / "social_name";
        network = std::make_unique<social::ServerSocial>(o);
        headless::LoopOptions options;
        options.http = &http;
        options.social = network.get();
        loop = std::make_unique<headless::Loop>(options);
        loop->world().LoadSceneNow("01_MainMenu");
        Frames(1);
    }
    void TearDown() override {
        loop.reset();
        network.reset();
        std::filesystem::remove_all(dir);
        input::TextInput::Reset();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) loop->driver().Frame(1.f / 60);
    }
    LoginDialog& Dialog() { return *loop->world().Find<LoginDialog>(); }
    FacebookScript& Login() { return *FacebookScript::instance.get(); }
    LeaderboardDatabase& Board() { return *LeaderboardDatabase::instance.get(); }
    std::string LastBody() { return http.sentRequests().back().body; }

    net::ScriptedHttp http;
    std::unique_ptr<social::ServerSocial> network;
    std::unique_ptr<headless::Loop> loop;
    std::filesystem::path dir;
};

TEST_F(OnlineSceneTest, TheDialogTakesANameFromTheKeyboardAndTheScreenKeys) {
    Login().Login();
    Frames(1);
    LoginDialog& dialog = Dialog();
    ASSERT_TRUE(dialog.open());
    EXPECT_TRUE(input::TextInput::wanted());
    EXPECT_TRUE(http.sentRequests().empty());

    // OK with nothing typed says so and sends nothing.
    dialog.Confirm();
    EXPECT_EQ(dialog.problemText->text, dialog.emptyNameText);
    EXPECT_TRUE(http.sentRequests().empty());

    // Keyboard text, and the on-screen keys: the first letter in capitals, then small ones.
    EXPECT_TRUE(dialog.shift);
    dialog.Type("a");
    dialog.Type("N");
    dialog.Type("n");
    EXPECT_EQ(dialog.typed, "Ann");
    input::TextInput::Type(" Lee\x1b");
    input::TextInput::Backspace();
    Frames(1);
    EXPECT_EQ(dialog.typed, "Ann Le");
    input::TextInput::Type("e ");
    input::TextInput::Enter();
    Frames(1);
    EXPECT_TRUE(dialog.busy);
    EXPECT_FALSE(input::TextInput::wanted());
    EXPECT_FALSE(dialog.confirmButton->interactable);
    ASSERT_EQ(http.sentRequests().size(), 1u);
    EXPECT_EQ(http.sentRequests()[0].url, "http://board.test/social/login");
    auto body = nlohmann::json::parse(LastBody());
    EXPECT_EQ(body["name"], "Ann Lee");
    EXPECT_EQ(body["permissions"], nlohmann::json({"public_profile", "email", "user_friends"}));

    // Taken: the dialog shows why and lets the player change the name.
    http.ReplyOldest(false, "HTTP/1.1 403");
    Frames(1);
    EXPECT_TRUE(dialog.open());
    EXPECT_FALSE(dialog.busy);
    EXPECT_EQ(dialog.problemText->text, dialog.takenText);
    EXPECT_EQ(dialog.typed, "Ann Lee");
    EXPECT_FALSE(prefs::Current().HasKey("FBLogged"));
    input::TextInput::Type("2");
    input::TextInput::Enter();
    Frames(1);
    EXPECT_EQ(nlohmann::json::parse(LastBody())["name"], "Ann Lee2");

    const std::string secret = nlohmann::json::parse(LastBody())["secret"];
    http.ReplyOldest(true, kLoginOk);
    Frames(2);
    EXPECT_FALSE(dialog.open());
    EXPECT_EQ(prefs::Current().GetString("FBLogged"), "true");
    EXPECT_EQ(prefs::Current().GetString("deviceID"), "572184191279190");
    EXPECT_EQ(Login().deviceID, "572184191279190");
    EXPECT_FALSE(Login().facebookLoginButton->activeSelf());

    // Neither the device secret nor the token is in the store or in any log line.
    for (const std::string& key : prefs::Current().Keys()) {
        EXPECT_EQ(prefs::Current().GetString(key).find(secret), std::string::npos) << key;
        EXPECT_EQ(prefs::Current().GetString(key).find("TOKEN0123456789"), std::string::npos);
    }
    for (const std::string& line : engine::Debug::Lines()) {
        EXPECT_EQ(line.find(secret), std::string::npos) << line;
        EXPECT_EQ(line.find("TOKEN0123456789"), std::string::npos) << line;
    }
    // The token goes in a header of the graph requests, never in an address.
    for (const net::Request& r : http.sentRequests())
        EXPECT_EQ(r.url.find("TOKEN0123456789"), std::string::npos) << r.url;
}

// The on-screen keyboard's letter caps show the case the next letter is typed in: capitals for
// the first letter and after shift, small letters after a letter.
TEST_F(OnlineSceneTest, KeyCapsShowTheCaseOfTheNextLetter) {
    Login().Login();
    Frames(1);
    LoginDialog& dialog = Dialog();
    ASSERT_TRUE(dialog.open());
    ASSERT_EQ(dialog.keyCaps.size(), 36u);  // digits and letters
    auto caps = [&] {
        std::string shown;
        for (const auto& cap : dialog.keyCaps) shown += cap->text;
        return shown;
    };
    const std::string capitals = "1234567890QWERTYUIOPASDFGHJKLZXCVBNM";
    const std::string small = "1234567890qwertyuiopasdfghjklzxcvbnm";
    EXPECT_EQ(caps(), capitals);
    dialog.Type("a");
    Frames(1);
    EXPECT_EQ(caps(), small);
    dialog.Shift();
    EXPECT_EQ(caps(), capitals);
    dialog.Type("n");
    dialog.Backspace();
    dialog.Backspace();
    Frames(1);
    EXPECT_EQ(dialog.typed, "");
    EXPECT_EQ(caps(), capitals);  // an empty field starts with a capital again
}

TEST_F(OnlineSceneTest, CancelAndEscapeLeaveEverythingAsItWas) {
    Login().Login();
    Frames(1);
    input::TextInput::Type("Bo");
    input::TextInput::Escape();
    Frames(2);
    EXPECT_FALSE(Dialog().open());
    EXPECT_FALSE(input::TextInput::wanted());
    EXPECT_TRUE(http.sentRequests().empty());
    EXPECT_FALSE(prefs::Current().HasKey("FBLogged"));
    EXPECT_TRUE(Login().facebookLoginButton->activeSelf());

    // Cancel while the server has not answered yet: the late answer changes nothing.
    Login().Login();
    Frames(1);
    Dialog().Type("b");
    Dialog().Type("o");
    Dialog().Confirm();
    Dialog().Cancel();
    http.ReplyOldest(true, kLoginOk);
    Frames(2);
    EXPECT_FALSE(Dialog().open());
    EXPECT_FALSE(prefs::Current().HasKey("FBLogged"));
    EXPECT_FALSE(network->IsLoggedIn());
}

TEST_F(OnlineSceneTest, AHugeBoardAnswerIsNotReadAndTheRetryIsPaced) {
    Login().Login();
    Frames(1);
    Dialog().Type("a");
    Dialog().Confirm();
    http.ReplyOldest(true, kLoginOk);
    Frames(2);
    http.ReplyOldest(true, "");                         // the own-score lookup
    http.ReplyOldest(true, R"({"first_name":"Ann"})");  // the name of who is logged in
    Frames(1);
    engine::Debug::ClearLines();

    Login().DownloadScores();
    Login().DownloadScores();
    std::string huge;
    while (huge.size() < 10u * 1024 * 1024) huge += "572184191279190|1|1|0|0|1\n";
    http.ReplyOldest(true, huge);
    http.ReplyOldest(true, huge);
    Frames(1);
    EXPECT_TRUE(engine::Debug::Contains("Error Downloading..:the answer is too large (" +
                                        std::to_string(huge.size()) + " bytes)"));
    for (const std::string& line : engine::Debug::Lines()) EXPECT_LT(line.size(), 200u);
    EXPECT_TRUE(Board().playersList.empty());
    EXPECT_TRUE(Board().boardOfflineObj->activeSelf());
    // Both failed; one retry, a second later.
    EXPECT_EQ(http.waitingCount(), 0u);
    Frames(55);
    EXPECT_EQ(http.waitingCount(), 0u);
    Frames(10);
    EXPECT_EQ(http.waitingCount(), 1u);
}

TEST_F(OnlineSceneTest, TheBoardDoesNotWaitForALoginThatFailed) {
    // A device that logged in before logs in silently under its name; the server is out of
    // reach. The board opened for the login downloads by itself and says it is offline.
    std::filesystem::create_directories(dir);
    {
        std::ofstream name(dir / "social_name");
        name << "Ann";
    }
    Login().DownloadScores();
    Frames(1);
    ASSERT_EQ(http.sentRequests().size(), 1u);
    EXPECT_EQ(http.sentRequests().back().url, "http://board.test/social/login");
    http.ReplyOldest(false, "Couldn't connect to server");
    Frames(2);
    EXPECT_FALSE(network->IsLoggedIn());
    ASSERT_EQ(http.sentRequests().size(), 2u);
    EXPECT_EQ(http.sentRequests().back().url,
              std::string("http://board.test/lb/") + kRead + "/pipe/");
    http.ReplyOldest(false, "Couldn't connect to server");
    Frames(1);
    EXPECT_TRUE(Login().leaderboardsUI->activeSelf());
    EXPECT_TRUE(Board().boardOfflineObj->activeInHierarchy());
}

}  // namespace
