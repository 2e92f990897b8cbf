#include "platform/net/http.h"

#include "platform/net/scripted_http.h"

namespace net {

namespace {
ScriptedHttp& BuiltIn() {
    static ScriptedHttp http;
    return http;
}
Http* current = nullptr;
}  // namespace

Http& Current() {
    return current ? *current : BuiltIn();
}

void SetCurrent(Http* http) {
    current = http;
}

std::shared_ptr<Pending> Fetch(std::string url) {
    auto state = std::make_shared<Pending>();
    Current().Get(std::move(url),
                  [state](bool ok, const std::string& body, const std::string& error) {
                      state->ok = ok;
                      state->body = body;
                      state->error = error;
                      state->done = true;
                  });
    return state;
}

}  // namespace net
