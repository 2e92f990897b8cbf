// A transport that never reaches the network: requests wait until a test answers them, oldest
// first, and every address sent is recorded for checks.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/net/http.h"

namespace net {

class ScriptedHttp final : public Http {
public:
    void Poll() override;
    size_t pendingCount() const override { return waiting_.size() + answered_.size(); }

    // Completes the oldest request that has no answer yet; false when none is waiting.
    // The callback runs at the next Poll.
    bool ReplyOldest(bool ok, std::string bodyOrError);
    // The same with the answer as a callback gets it (a failed status may have a body).
    bool ReplyOldest(bool ok, std::string body, std::string error);
    // The same with the server's status and body (a status outside 2xx fails, body and all).
    bool ReplyOldestWithStatus(int status, std::string body);
    // Completes the request sent `number`th (0 the first this transport was sent) with an
    // answer as a callback gets it; false when that one was not sent or has its answer.
    bool Reply(size_t number, bool ok, std::string body, std::string error);
    size_t waitingCount() const { return waiting_.size(); }

    // Addresses sent since the last call of TakeSent, oldest first.
    std::vector<std::string> TakeSent();
    const std::vector<Request>& sentRequests() const { return all_; }

private:
    void Transmit(Request request, Callback done) override;
    struct Entry {
        size_t number = 0;
        Request request;
        Callback done;
        bool ok = false;
        std::string body, error;
    };
    std::deque<Entry> waiting_;
    std::deque<Entry> answered_;
    std::vector<std::string> sentSinceCheck_;
    std::vector<Request> all_;
};

}  // namespace net
