// Asynchronous HTTP requests, answered on the main thread. A transport sends requests in the
// background and `Poll()` (once per frame, before the world's frame) runs the callbacks of the
// requests that have completed since. A request fails when the transfer fails or the server
// answers with a status outside 200-299; the callback then gets the error text.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace net {

// Answers larger than this fail unless the request allows more.
constexpr size_t kDefaultMaxResponseBytes = 1024 * 1024;

struct Request {
    std::string method = "GET";
    std::string url;
    // Names and values are sent as they are; one with a line break (or another control
    // character) fails the request instead, so it can never become a header of its own.
    std::vector<std::pair<std::string, std::string>> headers;  // name, value
    std::string body;
    // The request fails once the answer's body grows beyond this many bytes.
    size_t maxResponseBytes = kDefaultMaxResponseBytes;
    // Sent by a service for its own ends (the social network's login): its answer reaches the
    // game through that service, not as an answer of the game's.
    bool forService = false;
};

// True when the name is a header name (letters, digits and !#$%&'*+-.^_`|~) and the value holds
// no control character but tab.
bool IsSafeHeader(const std::string& name, const std::string& value);

// The error text of a request the server answered with a status outside 2xx, and back: the
// status in such a text, 0 for any other failure (no answer at all).
std::string StatusError(long status);
int StatusOfError(const std::string& error);

// ok: the transfer completed with a 2xx status; body: the response text (also on a failed
// status, when the server sent one); error: why it failed, empty on success.
using Callback = std::function<void(bool ok, const std::string& body, const std::string& error)>;

// The outcome of a request for code that waits for it in a timed routine:
//   auto r = net::Fetch(url);
//   while (!r->done) co_await engine::NextFrame{};
struct Pending {
    bool done = false;
    bool ok = false;
    std::string body;
    std::string error;
};

class Http {
public:
    virtual ~Http() = default;

    // Sends through the transport; `done` runs at a later Poll.
    void Send(Request request, Callback done);
    void Get(std::string url, Callback done) {
        Request r;
        r.url = std::move(url);
        Send(std::move(r), std::move(done));
    }
    // Runs the callbacks of completed requests. Main thread, once per frame.
    virtual void Poll() = 0;
    // Requests sent whose callback has not run yet.
    virtual size_t pendingCount() const = 0;

    // Sees every request before any transport sends it, and may wrap its callback (a run's
    // recorder numbers the game's requests and keeps their answers). Null: none.
    using SendTap = void (*)(const Request& request, Callback& done);
    static inline SendTap sendTap = nullptr;

protected:
    virtual void Transmit(Request request, Callback done) = 0;
};

// The transport the game uses. Until one is installed it is a scripted transport whose
// requests stay pending (nothing ever reaches the network).
Http& Current();
// Does not take ownership; nullptr restores the built-in one.
void SetCurrent(Http* http);

// Shorthands on the current transport.
inline void Get(std::string url, Callback done) {
    Current().Get(std::move(url), std::move(done));
}
std::shared_ptr<Pending> Fetch(std::string url);
std::shared_ptr<Pending> Fetch(Request request);

}  // namespace net
