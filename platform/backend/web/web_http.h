// The browser's transport: each request is a fetch() of the page; answers are queued as they
// come and their callbacks run in Poll(), on the main thread between frames, as on the desktop.
// An address that is not http:// or https:// fails (in the next Poll) without a fetch.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/net/http.h"

namespace web {

class WebHttp final : public net::Http {
public:
    WebHttp();
    ~WebHttp() override;
    WebHttp(const WebHttp&) = delete;
    WebHttp& operator=(const WebHttp&) = delete;

    void Poll() override;
    size_t pendingCount() const override { return inFlight_.size() + answered_.size(); }

    // An answer from the page (status 0: the transfer itself failed, with `error`).
    void Answer(int id, int status, std::string body, std::string error);

private:
    void Transmit(net::Request request, net::Callback done) override;
    struct Answered {
        net::Callback done;
        bool ok;
        std::string body, error;
    };
    int nextId_ = 1;
    std::map<int, net::Callback> inFlight_;
    std::vector<Answered> answered_;
};

}  // namespace web
