#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace online {

// What a request handler answers, independent of the HTTP library.
struct Reply {
    int status = 200;
    std::string content_type = "text/plain; charset=utf-8";
    // Shared so that a cached answer (the board, an avatar) is sent without copying.
    std::shared_ptr<const std::string> body;
    std::vector<std::pair<std::string, std::string>> headers;

    static Reply text(int status, std::string body) {
        Reply reply;
        reply.status = status;
        reply.body = std::make_shared<const std::string>(std::move(body));
        return reply;
    }
};

}  // namespace online
