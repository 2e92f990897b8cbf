// The pacing's request keys: any text as a client address (as a proxy's X-Forwarded-For may
// bring it) gives a short printable client, an IPv4 client is its own address again; and any
// run of requests, on any clock, never lets a client add more than its burst and its refill
// allow.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include "http/client_address.h"
#include "pacing/client_pacing.h"
#include "pacing/memory_pace_store.h"

namespace {

void Check(bool holds) {
    if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    // The first byte is a clock step per request; the rest is addresses, one per line.
    const int step_ms = data[0] * 8;
    std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);

    online::MemoryPaceStore store;
    online::PacingLimits limits;
    limits.add_burst = 3;
    std::int64_t now = 0;
    online::ClientPacing pacing(store, limits, [&] { return now; });
    std::map<std::string, int> allowed;
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        const std::string_view text = rest.substr(0, end);
        rest.remove_prefix(std::min(end + 1, rest.size()));

        const auto address = online::canonical_ip(text);
        const std::string client = online::address_group(address.value_or(""));
        Check(client.size() <= 48);
        for (const char c : client) Check(c > 0x20 && c < 0x7f);
        if (client.find('/') == std::string::npos) {
            Check(online::address_group(client) == client);
            Check(!address || online::canonical_ip(client) == client);
        }

        now += step_ms;
        if (pacing.allow("add", client)) ++allowed[client];
        Check(allowed[client] <= limits.add_burst + now / 1000 + 1);
        pacing.end_login(client, 7, pacing.begin_login(client, 7) == 0);
    }
    return 0;
}
