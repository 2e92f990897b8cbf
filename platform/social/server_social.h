// The social network of the desktop game: our own online-services server. Logging in sends the
// player's display name and this device's secret (POST {base}/social/login); graph requests are
// GET {base}/social{path} with the access token in the Authorization header, never in the
// address. The device secret is made once and kept in a file readable by the user only.
//
// The first login of a device asks the player for a display name in the game's login dialog
// (login_prompt.h), and shows it again while the server refuses the name or cannot be reached;
// the name that worked is kept (in `nameFile`) and later logins use it without a dialog.
// Without a dialog in place, the configured `displayName` is used. The secret and the access
// token are never logged, shown or put in an address.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/social/login_prompt.h"
#include "platform/social/social_service.h"

namespace social {

struct ServerSocialOptions {
    std::string baseUrl = "http://127.0.0.1:8080";  // no trailing slash
    std::string displayName;                        // without a dialog; empty: the login name
    std::filesystem::path secretFile;               // where the device secret is kept
    std::filesystem::path nameFile;                 // the display name that logged in last
};

class ServerSocial final : public Service {
public:
    explicit ServerSocial(ServerSocialOptions options);

    bool IsInitialized() const override { return initialized_; }
    void Init(std::function<void()> done) override;
    void ActivateApp() override {}
    bool IsLoggedIn() const override { return token_.has_value(); }
    std::optional<AccessToken> CurrentAccessToken() const override { return token_; }
    void Poll() override;

private:
    void StartLogIn(std::vector<std::string> permissions, LoginDone done) override;
    void StartGraphRequest(std::string path, GraphDone done) override;
    using Done = std::function<void(const LoginResult&)>;
    struct Attempt {
        std::vector<std::string> permissions;
        Done done;
        bool fromDialog = false;
    };
    std::string DeviceSecret();
    std::string RememberedName() const;
    void Remember(const std::string& name) const;
    void Ask(const std::string& typed, NameProblem problem);
    void Send(const std::string& name);
    void Finish(const LoginResult& result);

    ServerSocialOptions options_;
    bool initialized_ = false;
    std::optional<AccessToken> token_;
    std::string bearer_;              // the access token itself, kept in memory only
    std::optional<Attempt> attempt_;  // the login under way
    int attemptNumber_ = 0;           // tells a late answer of an abandoned attempt apart
    std::vector<std::function<void()>> due_;
};

// The largest picture side taken; an avatar is 128 pixels.
constexpr uint32_t kMaxPictureSide = 4096;

// Width and height from a PNG's header; nullopt if the bytes are not a PNG or a side is 0 or
// beyond kMaxPictureSide.
std::optional<Picture> PictureFromPng(std::string bytes);

}  // namespace social
