// The desktop transport: libcurl's multi interface, driven from Poll() on the main thread, so
// transfers run while the frames go on and callbacks run between frames. Desktop builds only.
#pragma once

#include <memory>
#include <string>

#include "platform/net/http.h"

namespace net {

struct CurlOptions {
    long connectTimeoutMs = 5000;  // to reach the server
    long totalTimeoutMs = 20000;   // for the whole request, answer included
};

// Redirects are never followed (the game's servers answer where they are asked); a redirect
// fails like any other status outside 200-299.
class CurlHttp final : public Http {
public:
    explicit CurlHttp(CurlOptions options = {});
    ~CurlHttp() override;
    CurlHttp(const CurlHttp&) = delete;
    CurlHttp& operator=(const CurlHttp&) = delete;

    void Poll() override;
    size_t pendingCount() const override;

private:
    void Transmit(Request request, Callback done) override;
    // Loads libcurl and makes its multi handle, the first time a request needs them; false
    // with the reason in `why` when that fails.
    bool Start(std::string* why);

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace net
