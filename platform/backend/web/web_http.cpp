#include "platform/backend/web/web_http.h"

#include <emscripten/emscripten.h>

#include <nlohmann/json.hpp>

#include "platform/backend/web/js_bridge.h"

namespace web {

namespace {
WebHttp* installed = nullptr;  // the transport the page answers
}  // namespace

WebHttp::WebHttp() {
    installed = this;
}

WebHttp::~WebHttp() {
    if (installed == this) installed = nullptr;
}

void WebHttp::Transmit(net::Request request, net::Callback done) {
    // Only whole web addresses: the page would take any other text as a path of its own
    // server (an empty board address included), where the desktop's transport fails.
    const std::string& url = request.url;
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
        answered_.push_back({std::move(done), false, {}, "not an http:// or https:// address"});
        return;
    }
    const int id = nextId_++;
    inFlight_.emplace(id, std::move(done));
    nlohmann::json headers = nlohmann::json::object();
    for (const auto& [name, value] : request.headers) headers[name] = value;
    web_http_send(id, request.method.c_str(), request.url.c_str(), headers.dump().c_str(),
                  reinterpret_cast<const uint8_t*>(request.body.data()), request.body.size());
}

void WebHttp::Answer(int id, int status, std::string body, std::string error) {
    auto it = inFlight_.find(id);
    if (it == inFlight_.end()) return;
    // The same rule and texts as the desktop transport: a status outside 200-299 fails.
    const bool ok = status >= 200 && status <= 299;
    if (!ok && error.empty()) error = net::StatusError(status);
    answered_.push_back({std::move(it->second), ok, std::move(body), std::move(error)});
    inFlight_.erase(it);
}

void WebHttp::Poll() {
    // Callbacks may send new requests: run the ones answered so far only.
    std::vector<Answered> ready;
    ready.swap(answered_);
    for (auto& a : ready)
        if (a.done) a.done(a.ok, a.body, a.error);
}

}  // namespace web

extern "C" EMSCRIPTEN_KEEPALIVE void web_http_done(int id, int status, const char* body,
                                                   size_t bodyLength, const char* error) {
    if (!web::installed) return;
    web::installed->Answer(id, status, std::string(body ? body : "", body ? bodyLength : 0),
                           error ? error : "");
}
