// A social network for tests and scenarios: logins and graph requests wait until the test
// answers them.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/social/social_service.h"

namespace social {

class ScriptedSocial final : public Service {
public:
    bool IsInitialized() const override { return initialized_; }
    void Init(std::function<void()> done) override;
    void ActivateApp() override { ++activations_; }
    bool IsLoggedIn() const override { return token_.has_value(); }
    std::optional<AccessToken> CurrentAccessToken() const override { return token_; }
    void Poll() override;

    // Answers the pending login: false when none is pending.
    bool AnswerLogin(bool ok, const std::string& userId);
    // Answers it exactly so: the callback gets `result`, and the token is `token` from now on.
    bool AnswerLogin(const LoginResult& result, std::optional<AccessToken> token);
    // Answers the oldest pending graph request for exactly this path: false when none is.
    // `json` must be an object; its members become the result dictionary.
    bool AnswerGraph(const std::string& path, const GraphResult& result);
    bool loginPending() const { return login_.has_value(); }
    int activations() const { return activations_; }
    std::vector<std::string> pendingGraphPaths() const;

private:
    void StartLogIn(std::vector<std::string> permissions, LoginDone done) override;
    void StartGraphRequest(std::string path, GraphDone done) override;
    struct PendingLogin {
        std::vector<std::string> permissions;
        std::function<void(const LoginResult&)> done;
    };
    struct PendingGraph {
        std::string path;
        std::function<void(const GraphResult&)> done;
    };
    bool initialized_ = false;
    int activations_ = 0;
    std::optional<AccessToken> token_;
    std::optional<PendingLogin> login_;
    std::deque<PendingGraph> graphs_;
    std::vector<std::function<void()>> due_;  // callbacks for the next Poll
};

}  // namespace social
