/*
 * Plays the server's part by hand: a reply moves a request from waiting_ to answered_, and Poll
 * then runs its callback. Requests are numbered in the order sent, and the full record of them is
 * kept apart from the addresses TakeSent hands out.
 */
#include "platform/net/scripted_http.h"

#include <utility>

namespace net {

void ScriptedHttp::Transmit(Request request, Callback done) {
    sentSinceCheck_.push_back(request.url);
    all_.push_back(request);
    Entry e;
    // all_ only grows, so the index is unique and stays valid as the request's number after it has
    // been answered.
    e.number = all_.size() - 1;
    e.request = std::move(request);
    e.done = std::move(done);
    waiting_.push_back(std::move(e));
}

bool ScriptedHttp::ReplyOldest(bool ok, std::string bodyOrError) {
    if (ok) return ReplyOldest(true, std::move(bodyOrError), {});
    return ReplyOldest(false, {}, std::move(bodyOrError));
}

bool ScriptedHttp::ReplyOldest(bool ok, std::string body, std::string error) {
    if (waiting_.empty()) return false;
    return Reply(waiting_.front().number, ok, std::move(body), std::move(error));
}

bool ScriptedHttp::Reply(size_t number, bool ok, std::string body, std::string error) {
    for (auto it = waiting_.begin(); it != waiting_.end(); ++it) {
        if (it->number != number) continue;
        // Moved out before the erase, which destroys the element and invalidates the iterator.
        Entry e = std::move(*it);
        waiting_.erase(it);
        e.ok = ok;
        e.body = std::move(body);
        e.error = std::move(error);
        answered_.push_back(std::move(e));
        return true;
    }
    return false;
}

void ScriptedHttp::Poll() {
    if (answered_.empty()) return;  // the usual frame: nothing to hand out, nothing to allocate
    // Callbacks may send new requests; those are answered by later replies.
    auto ready = std::move(answered_);
    // A callback may also reply to a request; that answer lands in this emptied queue and waits
    // for the next Poll.
    answered_.clear();
    for (auto& e : ready)
        if (e.done) e.done(e.ok, e.body, e.error);
}

bool ScriptedHttp::ReplyOldestWithStatus(int status, std::string body) {
    if (waiting_.empty()) return false;
    Entry e = std::move(waiting_.front());
    waiting_.pop_front();
    // 204 succeeds with no error text; 404 fails with "HTTP/1.1 404" and still keeps its body.
    e.ok = status >= 200 && status <= 299;
    if (!e.ok) e.error = StatusError(status);
    e.body = std::move(body);
    answered_.push_back(std::move(e));
    return true;
}

std::vector<std::string> ScriptedHttp::TakeSent() {
    return std::exchange(sentSinceCheck_, {});
}

}  // namespace net
