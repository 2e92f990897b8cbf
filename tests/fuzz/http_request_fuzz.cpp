// Request bytes as a connection of the server reads them (the same parser and limits), then
// the parts of a request the server takes apart itself: the target, its query and the request
// log's masking. Nothing crashes, limits hold, and no logged line carries a raw control byte.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "http/connection_server.h"
#include "http/request_log.h"
#include "http/target.h"

namespace {

void Check(bool holds) {
    if (!holds) std::abort();
}

void CheckLogged(const std::string& line) {
    for (char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        Check(byte >= 0x20 && byte < 0x7F);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    online::ConnectionLimits limits;
    // Small limits, so the fuzzer reaches them with small inputs.
    limits.max_body_bytes = 64;
    limits.max_line_bytes = 128;
    limits.max_header_bytes = 512;
    const online::ParsedRequest parsed = online::parse_request(bytes, limits);
    if (parsed.complete) {
        const online::HttpRequest& request = parsed.request;
        Check(parsed.status == 0);
        Check(request.body.size() <= limits.max_body_bytes);
        Check(request.target.size() <= limits.max_line_bytes);
        const online::Target target = online::split_target(request.target);
        (void)online::parse_query(target.query);
        (void)online::percent_decode(target.path);
        (void)request.get_header_value("Authorization");
        CheckLogged(online::mask_target(request.target));
    }
    CheckLogged(online::mask_request_line(bytes.substr(0, bytes.find('\n'))));
    CheckLogged(online::mask_target(bytes));
    return 0;
}
