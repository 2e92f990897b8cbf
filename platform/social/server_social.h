// The social network of the desktop game: our own online-services server. Logging in sends the
// player's display name and this device's secret (POST {base}/social/login); graph requests are
// GET {base}/social{path} with the access token in the Authorization header, never in the
// address. The device secret is made once and kept in a file readable by the user only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/social/social_service.h"

namespace social {

struct ServerSocialOptions {
    std::string baseUrl = "http://127.0.0.1:8080";  // no trailing slash
    std::string displayName;                        // empty: the user's login name
    std::filesystem::path secretFile;               // where the device secret is kept
};

class ServerSocial final : public Service {
public:
    explicit ServerSocial(ServerSocialOptions options);

    bool IsInitialized() const override { return initialized_; }
    void Init(std::function<void()> done) override;
    void ActivateApp() override {}
    bool IsLoggedIn() const override { return token_.has_value(); }
    void LogInWithReadPermissions(std::vector<std::string> permissions,
                                  std::function<void(const LoginResult&)> done) override;
    std::optional<AccessToken> CurrentAccessToken() const override { return token_; }
    void GraphRequest(std::string path, std::function<void(const GraphResult&)> done) override;
    void Poll() override;

private:
    std::string DeviceSecret();

    ServerSocialOptions options_;
    bool initialized_ = false;
    std::optional<AccessToken> token_;
    std::string bearer_;  // the access token itself, kept in memory only
    std::vector<std::function<void()>> due_;
};

// The largest picture side taken; an avatar is 128 pixels.
constexpr uint32_t kMaxPictureSide = 4096;

// Width and height from a PNG's header; nullopt if the bytes are not a PNG or a side is 0 or
// beyond kMaxPictureSide.
std::optional<Picture> PictureFromPng(std::string bytes);

}  // namespace social
