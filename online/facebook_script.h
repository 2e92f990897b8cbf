// The social login of the board's scene: logs the player in with the social network (whose
// user id names the player on the online board), remembers the login in the store (`FBLogged`,
// `deviceID`), keeps the local high score and the board's copy in step in both directions when
// the scene starts, and opens the board panel.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/ui/widgets.h"

namespace social {
struct LoginResult;
}

class FacebookScript : public engine::Component {
    COMPONENT(FacebookScript)
public:
    static void Reflect(reflect::Builder<FacebookScript>& b);

    static inline engine::ComponentRef<FacebookScript> instance;

    std::vector<std::string> perms{"public_profile", "email", "user_friends"};
    std::string deviceID;  // the player's user id; empty until known
    engine::ComponentRef<ui::Text> hiscoreText;
    engine::ObjectRef facebookLoginButton;
    // Said (in the platform's notice) when the login the board asked for is cancelled.
    std::string boardNeedsLogin;
    engine::ObjectRef leaderboardsUI;  // the board panel

    void Awake() override;
    void Start() override;

    void Login();
    void DownloadScores();  // opens the board
    void AddScore();
    void GetMailIDButton();
    void AuthCallback(const social::LoginResult& result);

private:
    void LeaveBoardWithoutLogin(const social::LoginResult& result);
};
