// The desktop transport: libcurl's multi interface, driven from Poll() on the main thread, so
// transfers run while the frames go on and callbacks run between frames. Desktop builds only.
#pragma once

#include <memory>

#include "platform/net/http.h"

namespace net {

class CurlHttp final : public Http {
public:
    CurlHttp();
    ~CurlHttp() override;
    CurlHttp(const CurlHttp&) = delete;
    CurlHttp& operator=(const CurlHttp&) = delete;

    void Send(Request request, Callback done) override;
    void Poll() override;
    size_t pendingCount() const override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace net
