/*
 * Links the social login with the stored player id and with the leaderboard. Start restores the
 * stored values and evens out the two high scores, and a stored login is repeated through a
 * delayed Login. Login ends in AuthCallback, which stores the id and downloads the board if its
 * panel is open, or in LeaveBoardWithoutLogin when no token came. DownloadScores opens the panel
 * and either downloads at once or leaves that to the login's callback.
 */
#include "online/facebook_script.h"

#include "online/board_lines.h"
#include "online/leaderboard_database.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/prefs/current.h"
#include "platform/social/social_service.h"
#include "platform/ui/notice_overlay.h"

REGISTER_COMPONENT(FacebookScript);

void FacebookScript::Reflect(reflect::Builder<FacebookScript>& b) {
    b.shared("instance", &instance)
        .field("perms", &FacebookScript::perms)
        .field("deviceID", &FacebookScript::deviceID)
        .field("hiscoreText", &FacebookScript::hiscoreText)
        .field("facebookLoginButton", &FacebookScript::facebookLoginButton)
        .field("leaderboardsUI", &FacebookScript::leaderboardsUI)
        .method("Login", &FacebookScript::Login)
        .method("DownloadScores", &FacebookScript::DownloadScores)
        .method("AddScore", &FacebookScript::AddScore)
        .method("GetMailIDButton", &FacebookScript::GetMailIDButton);
}

void FacebookScript::Awake() {
    instance = this;
    social::Service& network = social::Current();
    // The callback captures nothing and asks for the current service again, so it does not depend
    // on this component still existing.
    if (!network.IsInitialized()) network.Init([] { social::Current().ActivateApp(); });
}

void FacebookScript::Start() {
    prefs::Store& store = prefs::Current();
    // Only the presence of the key counts; its value is not read here.
    if (store.HasKey("FBLogged")) {
        if (facebookLoginButton) facebookLoginButton->SetActive(false);
        Invoke("Login", 2);
    } else if (facebookLoginButton) {
        facebookLoginButton->SetActive(true);
    }
    if (store.HasKey("deviceID")) deviceID = store.GetString("deviceID");
    LeaderboardDatabase* board = LeaderboardDatabase::instance.get();
    // Has to come before the comparison below, which would otherwise use whatever score the board
    // held before the stored one was loaded.
    if (board && store.HasKey("onlinescore")) board->onlineScore = store.GetInt("onlinescore");
    if (deviceID.empty()) return;
    // Without a board the online score counts as 0, so a positive local high score takes the first
    // branch, where nothing is sent and the local score stays.
    const int32_t onlineScore = board ? board->onlineScore : 0;
    const int32_t highScore = store.GetInt("HighScore", 0);
    // The higher score wins. With 120 stored locally and 90 online, 120 is handed to the board;
    // with 90 locally and 120 online, the local score and its text become 120. Equal scores change
    // nothing.
    if (onlineScore < highScore) {
        if (board) board->AddNewHighScore(deviceID, highScore);
        return;
    }
    if (highScore < onlineScore) {
        store.SetInt("HighScore", onlineScore);
        if (ui::Text* t = hiscoreText.get()) t->text = std::to_string(onlineScore);
    }
}

void FacebookScript::Login() {
    social::Service& network = social::Current();
    if (network.IsLoggedIn()) {
        GetMailIDButton();
        return;
    }
    // The answer may arrive after this component is gone, so the callback holds a reference it can
    // test instead of a bare pointer.
    engine::ComponentRef<FacebookScript> self(this);
    network.LogInWithReadPermissions(perms, [self](const social::LoginResult& result) {
        if (FacebookScript* f = self.get()) f->AuthCallback(result);
    });
}

void FacebookScript::AuthCallback(const social::LoginResult& result) {
    auto token = social::Current().CurrentAccessToken();
    if (!token) {  // cancelled or failed: nothing changes, but for the board that asked
        LeaveBoardWithoutLogin(result);
        return;
    }
    engine::Debug::Log(LogSafeLine(token->userId));
    GetMailIDButton();
    deviceID = token->userId;
    prefs::Current().SetString("deviceID", deviceID);
    for (const std::string& permission : token->permissions)
        engine::Debug::Log(LogSafeLine(permission));
    // The board that asked for this login is downloaded now: left on its connecting indicator
    // until it is opened again, it looks stuck.
    if (leaderboardsUI && leaderboardsUI->activeSelf())
        if (LeaderboardDatabase* board = LeaderboardDatabase::instance.get())
            board->DownlaodScores();
}

// The board opened for this login does not wait on its connecting indicator for a login that
// is not coming: a cancelled one closes it again; a failed one (the server out of reach) lets
// it download by itself, which says when the board is offline and keeps trying.
void FacebookScript::LeaveBoardWithoutLogin(const social::LoginResult& result) {
    // A login made while the panel is closed, such as the delayed one from Start, ends here
    // without a notice or a download.
    if (!leaderboardsUI || !leaderboardsUI->activeSelf()) return;
    LeaderboardDatabase* board = LeaderboardDatabase::instance.get();
    if (!board) return;
    if (result.cancelled) {
        board->OnButtonClickClose();
        if (!boardNeedsLogin.empty()) ui::ShowNotice(*engine::World::current, boardNeedsLogin);
    } else
        board->DownlaodScores();
}

void FacebookScript::GetMailIDButton() {
    prefs::Store& store = prefs::Current();
    // The flag is written and the button hidden only the first time; the online score is requested
    // on every call.
    if (store.HasKey("FBLogged")) {
        engine::Debug::Log("Already Logged");
    } else {
        store.SetString("FBLogged", "true");
        if (facebookLoginButton) facebookLoginButton->SetActive(false);
    }
    if (LeaderboardDatabase* board = LeaderboardDatabase::instance.get())
        board->DownloadOnlineScore();
}

void FacebookScript::DownloadScores() {
    // The panel must be active before Login is called: both outcomes of the login look at it to
    // decide whether a board is waiting for them.
    if (leaderboardsUI) leaderboardsUI->SetActive(true);
    if (social::Current().IsLoggedIn()) {
        if (LeaderboardDatabase* board = LeaderboardDatabase::instance.get())
            board->DownlaodScores();
    } else {
        Login();
    }
}

void FacebookScript::AddScore() {
    ui::Text* text = hiscoreText.get();
    int32_t score = 0;
    // The score is read back from the shown text, so a text that does not parse as a number sends
    // nothing, and neither does an unknown player id.
    if (!text || !ParseInt32(text->text, score) || deviceID.empty()) return;
    LeaderboardDatabase* board = LeaderboardDatabase::instance.get();
    if (board && board->onlineScore < score) board->AddNewHighScore(deviceID, score);
}
