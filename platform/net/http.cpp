/*
 * Holds what the transports share: the status text and its reading, the header check and the
 * choice of the current transport. Send passes a request by the tap and on to Transmit, while
 * Fetch supplies a callback that fills a Pending for the caller to watch.
 */
#include "platform/net/http.h"

#include "platform/net/scripted_http.h"

#include <string_view>

namespace net {

namespace {
ScriptedHttp& BuiltIn() {
    static ScriptedHttp http;
    return http;
}
Http* current = nullptr;
}  // namespace

std::string StatusError(long status) {
    return "HTTP/1.1 " + std::to_string(status);
}

int StatusOfError(const std::string& error) {
    static const std::string kPrefix = "HTTP/1.1 ";
    // The length check keeps the three reads below in bounds. "HTTP/1.1 404" builds up 4, 40, 404;
    // text after the third digit is ignored.
    if (error.rfind(kPrefix, 0) != 0 || error.size() < kPrefix.size() + 3) return 0;
    int status = 0;
    for (size_t i = kPrefix.size(); i < kPrefix.size() + 3; ++i) {
        if (error[i] < '0' || error[i] > '9') return 0;
        status = status * 10 + (error[i] - '0');
    }
    return status;
}

bool IsSafeHeader(const std::string& name, const std::string& value) {
    static constexpr std::string_view kNameMarks = "!#$%&'*+-.^_`|~";
    if (name.empty()) return false;
    for (char c : name) {
        bool letterOrDigit =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letterOrDigit && kNameMarks.find(c) == std::string_view::npos) return false;
    }
    for (char c : value) {
        // Unsigned, because where char is signed the bytes of non-ASCII text would be negative and
        // count as below 0x20.
        auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\t') || byte == 0x7F) return false;
    }
    return true;
}

void Http::Send(Request request, Callback done) {
    if (sendTap) sendTap(request, done);
    Transmit(std::move(request), std::move(done));
}

Http& Current() {
    return current ? *current : BuiltIn();
}

void SetCurrent(Http* http) {
    current = http;
}

std::shared_ptr<Pending> Fetch(std::string url) {
    Request request;
    request.url = std::move(url);
    return Fetch(std::move(request));
}

std::shared_ptr<Pending> Fetch(Request request) {
    // Shared with the callback, so the answer has somewhere to go even if the caller has dropped
    // its pointer.
    auto state = std::make_shared<Pending>();
    Current().Send(std::move(request),
                   [state](bool ok, const std::string& body, const std::string& error) {
                       state->ok = ok;
                       state->body = body;
                       state->error = error;
                       state->done = true;
                   });
    return state;
}

}  // namespace net
