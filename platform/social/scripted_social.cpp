/*
 * Stands in for a social network under a test's control. Requests are stored until an Answer
 * method matches them; that only queues the callback in due_, and Poll runs it.
 */
#include "platform/social/scripted_social.h"

#include <utility>

namespace social {

void ScriptedSocial::Init(std::function<void()> done) {
    initialized_ = true;
    if (done) due_.push_back(std::move(done));
}

void ScriptedSocial::StartLogIn(std::vector<std::string> permissions, LoginDone done) {
    if (login_ && login_->done) {  // a second prompt replaces the first, which is cancelled
        auto previous = std::move(login_->done);
        due_.push_back([previous] { previous(LoginResult{true, {}}); });
    }
    login_ = PendingLogin{std::move(permissions), std::move(done)};
}

bool ScriptedSocial::AnswerLogin(bool ok, const std::string& userId) {
    if (!login_) return false;
    // A granted login gets all the permissions it asked for. A cancelled one, below, passes the
    // present token back in, so an earlier login survives.
    if (ok) return AnswerLogin(LoginResult{}, AccessToken{userId, login_->permissions});
    return AnswerLogin(LoginResult{true, {}}, token_);
}

bool ScriptedSocial::AnswerLogin(const LoginResult& result, std::optional<AccessToken> token) {
    if (!login_) return false;
    PendingLogin pending = std::move(*login_);
    login_.reset();
    token_ = std::move(token);
    if (pending.done) due_.push_back([done = std::move(pending.done), result] { done(result); });
    return true;
}

void ScriptedSocial::StartGraphRequest(std::string path, GraphDone done) {
    graphs_.push_back({std::move(path), std::move(done)});
}

bool ScriptedSocial::AnswerGraph(const std::string& path, const GraphResult& result) {
    for (auto it = graphs_.begin(); it != graphs_.end(); ++it) {
        if (it->path != path) continue;
        // The callback is moved out first because erase destroys the entry. The oldest match wins,
        // so two requests for one path take two answers.
        auto done = std::move(it->done);
        graphs_.erase(it);
        if (done) due_.push_back([done = std::move(done), result] { done(result); });
        return true;
    }
    return false;
}

std::vector<std::string> ScriptedSocial::pendingGraphPaths() const {
    std::vector<std::string> paths;
    for (auto& g : graphs_) paths.push_back(g.path);
    return paths;
}

void ScriptedSocial::Poll() {
    // Callbacks may queue more while they run. Taking the list out first keeps the loop valid and
    // leaves the new ones for the next Poll.
    auto due = std::move(due_);
    due_.clear();
    for (auto& f : due) f();
}

}  // namespace social
