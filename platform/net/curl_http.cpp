/*
 * Carries out HTTP requests through libcurl. Transmit checks a request, has Start load libcurl if
 * needed, and gives the request an easy handle whose Transfer holds the callback and the memory
 * curl points into. Poll drives the transfers, takes finished ones out of the map and runs their
 * callbacks. A request that cannot start goes to the refused list, so its callback waits for Poll
 * too.
 */
#include "platform/net/curl_http.h"

#include "platform/net/curl_library.h"

#include <map>
#include <string>
#include <utility>

namespace net {

namespace {

struct Received {
    std::string body;
    size_t limit = kDefaultMaxResponseBytes;
    bool tooLarge = false;
};

size_t AppendBody(char* data, size_t size, size_t count, void* user) {
    auto* received = static_cast<Received*>(user);
    const size_t n = size * count;
    // Written as a subtraction because the body never grows past the limit, so this cannot wrap,
    // while adding n to the size could. With a limit of 10 and 8 bytes held, a chunk of 3 is
    // refused whole (3 > 2) and the body stays at 8.
    if (n > received->limit - received->body.size()) {
        received->tooLarge = true;
        return 0;  // ends the transfer
    }
    received->body.append(data, n);
    return n;
}

// Only web addresses: a request never opens a file or another protocol curl knows.
bool IsWebAddress(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

}  // namespace

struct CurlHttp::Impl {
    struct Transfer {
        Callback done;
        Received received;
        curl_slist* headers = nullptr;
        std::string requestBody;
        char error[CURL_ERROR_SIZE] = {};
    };
    CurlOptions options;
    // Loaded and made at the first request: a run that never goes online never loads libcurl.
    const CurlLibrary* curl = nullptr;
    // Null until Start has succeeded; Poll and the destructor test it to know whether curl has
    // anything to drive or undo.
    CURLM* multi = nullptr;
    // curl keeps pointers into a Transfer while it runs, so its address must not change; a map
    // leaves its elements in place when others come and go.
    std::map<CURL*, Transfer> transfers;
    // Requests refused before they started; reported at the next Poll like any other outcome.
    std::vector<std::pair<Callback, std::string>> refused;
};

CurlHttp::CurlHttp(CurlOptions options) : impl_(std::make_unique<Impl>()) {
    impl_->options = options;
}

// Transfers still running are dropped without calling back. Each handle leaves the multi handle
// before its cleanup, and its header list is freed after it.
CurlHttp::~CurlHttp() {
    if (!impl_->multi) return;
    const CurlLibrary& c = *impl_->curl;
    for (auto& [easy, t] : impl_->transfers) {
        c.multi_remove_handle(impl_->multi, easy);
        c.easy_cleanup(easy);
        c.slist_free_all(t.headers);
    }
    c.multi_cleanup(impl_->multi);
    c.global_cleanup();
}

bool CurlHttp::Start(std::string* why) {
    if (impl_->multi) return true;
    const CurlLibrary* c = LoadCurl(why);
    if (!c) return false;
    if (c->global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        *why = "the network library did not start";
        return false;
    }
    impl_->multi = c->multi_init();
    if (!impl_->multi) {
        // Balances global_init here, since the destructor does nothing while multi is null; the
        // next request tries again.
        c->global_cleanup();
        *why = "the network library did not start";
        return false;
    }
    impl_->curl = c;
    return true;
}

void CurlHttp::Transmit(Request request, Callback done) {
    if (!IsWebAddress(request.url)) {
        impl_->refused.emplace_back(std::move(done), "not a web address: " + request.url);
        return;
    }
    for (auto& [name, value] : request.headers) {
        if (!IsSafeHeader(name, value)) {
            impl_->refused.emplace_back(std::move(done),
                                        "the request's header " + name + " is not sendable");
            return;
        }
    }
    std::string why;
    if (!Start(&why)) {
        impl_->refused.emplace_back(std::move(done), why);
        return;
    }
    const CurlLibrary& c = *impl_->curl;
    CURL* easy = c.easy_init();
    if (!easy) {
        impl_->refused.emplace_back(std::move(done), "could not start the request");
        return;
    }
    auto& t = impl_->transfers[easy];
    t.done = std::move(done);
    t.requestBody = std::move(request.body);
    t.received.limit = request.maxResponseBytes;
    for (auto& [name, value] : request.headers)
        t.headers = c.slist_append(t.headers, (name + ": " + value).c_str());

    c.easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    c.easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    c.easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    c.easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    c.easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, impl_->options.connectTimeoutMs);
    c.easy_setopt(easy, CURLOPT_TIMEOUT_MS, impl_->options.totalTimeoutMs);
    // A declared length over the limit fails before any of the body arrives.
    c.easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                  static_cast<curl_off_t>(request.maxResponseBytes));
    c.easy_setopt(easy, CURLOPT_WRITEFUNCTION, AppendBody);
    c.easy_setopt(easy, CURLOPT_WRITEDATA, &t.received);
    c.easy_setopt(easy, CURLOPT_ERRORBUFFER, t.error);
    if (t.headers) c.easy_setopt(easy, CURLOPT_HTTPHEADER, t.headers);
    if (request.method == "POST") {
        c.easy_setopt(easy, CURLOPT_POST, 1L);
        // curl does not copy this data, so the body lives in the Transfer; the explicit size below
        // lets a body with zero bytes go out whole.
        c.easy_setopt(easy, CURLOPT_POSTFIELDS, t.requestBody.c_str());
        c.easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(t.requestBody.size()));
    } else if (request.method != "GET") {
        c.easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }
    c.multi_add_handle(impl_->multi, easy);
}

void CurlHttp::Poll() {
    // Emptied before any callback runs: one that sends another bad request adds to the fresh list,
    // for the next Poll, without disturbing this loop.
    auto refused = std::move(impl_->refused);
    impl_->refused.clear();
    for (auto& [done, why] : refused)
        if (done) done(false, {}, why);

    if (!impl_->multi) return;  // nothing was ever sent
    const CurlLibrary& c = *impl_->curl;
    int running = 0;
    c.multi_perform(impl_->multi, &running);
    int queued = 0;
    while (CURLMsg* msg = c.multi_info_read(impl_->multi, &queued)) {
        if (msg->msg != CURLMSG_DONE) continue;
        CURL* easy = msg->easy_handle;
        // Read now, because msg is no longer valid once the handle is removed.
        CURLcode result = msg->data.result;
        long status = 0;
        c.easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        // Out of the map before the callback runs, so that pendingCount no longer includes it; the
        // node keeps the Transfer alive until the callback returns.
        auto node = impl_->transfers.extract(easy);
        c.multi_remove_handle(impl_->multi, easy);
        c.easy_cleanup(easy);
        Impl::Transfer& t = node.mapped();
        c.slist_free_all(t.headers);

        std::string error;
        // Checked first: when AppendBody stops a transfer, curl reports only a failed write, which
        // would hide the reason.
        if (t.received.tooLarge || result == CURLE_FILESIZE_EXCEEDED)
            error = "the answer is larger than " + std::to_string(t.received.limit) + " bytes";
        else if (result != CURLE_OK)
            error = t.error[0] ? t.error : c.easy_strerror(result);
        else if (status < 200 || status > 299)
            error = StatusError(status);
        if (t.received.tooLarge) t.received.body.clear();  // a part is no answer
        if (t.done) t.done(error.empty(), t.received.body, error);
    }
}

size_t CurlHttp::pendingCount() const {
    return impl_->transfers.size() + impl_->refused.size();
}

}  // namespace net
