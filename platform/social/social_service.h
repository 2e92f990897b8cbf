// The social network as the game uses it: initialise, activate the app, log in with read
// permissions, the login state and access token, and graph requests answered with a result
// dictionary or a picture. Completion callbacks run on the main thread from Poll() (once per
// frame, before the world's frame).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace social {

struct AccessToken {
    std::string userId;
    std::vector<std::string> permissions;  // granted read permissions
};

struct LoginResult {
    bool cancelled = false;
    std::string error;  // empty unless the attempt failed
};

// A picture answered by a graph request: its size and its encoded bytes (PNG from the server;
// empty for a scripted picture).
struct Picture {
    int width = 0;
    int height = 0;
    std::string encoded;
};

struct GraphResult {
    std::string error;                          // empty on success
    std::map<std::string, std::string> fields;  // the result dictionary (values as text)
    std::optional<Picture> picture;             // set when the answer is a picture
    std::string rawResult;                      // the answer as it came
    bool ok() const { return error.empty(); }
};

class Service {
public:
    virtual ~Service() = default;

    virtual bool IsInitialized() const = 0;
    virtual void Init(std::function<void()> done) = 0;
    virtual void ActivateApp() = 0;
    virtual bool IsLoggedIn() const = 0;
    using LoginDone = std::function<void(const LoginResult&)>;
    using GraphDone = std::function<void(const GraphResult&)>;
    void LogInWithReadPermissions(std::vector<std::string> permissions, LoginDone done);
    virtual std::optional<AccessToken> CurrentAccessToken() const = 0;
    // `path` as the game writes it: "/USERID?fields=id,first_name", "/USERID/picture?...".
    void GraphRequest(std::string path, GraphDone done);
    virtual void Poll() = 0;

    // See every login and graph request before the service takes it, and may wrap its
    // callback (a run's recorder keeps the answers). Null: none.
    static inline void (*loginTap)(LoginDone& done) = nullptr;
    static inline void (*graphTap)(const std::string& path, GraphDone& done) = nullptr;

protected:
    virtual void StartLogIn(std::vector<std::string> permissions, LoginDone done) = 0;
    virtual void StartGraphRequest(std::string path, GraphDone done) = 0;
};

// The service the game uses; until one is installed, a scripted service.
Service& Current();
// Does not take ownership; nullptr restores the built-in one.
void SetCurrent(Service* service);

}  // namespace social
